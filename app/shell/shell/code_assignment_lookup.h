#pragma once
// One of the code assignment tables that automation clients open, search
// and close (the land-use codes or the urban-planning codes): the table
// object is kept between calls until it is closed.
#include <QString>
#include <functional>
#include <memory>

namespace tessarin::harrowin {
class MyServer;
} // namespace tessarin::harrowin

namespace tessarin::shell {

class CodeAssignmentLookup {
public:
    using TableFactory = std::function<std::unique_ptr<harrowin::MyServer>()>;

    // `keyField`: the field the codes are looked up in.
    CodeAssignmentLookup(TableFactory factory, QString keyField);
    ~CodeAssignmentLookup();

    // "1" when the table was opened now; "0" when it was open already or its
    // file cannot be opened.
    QString open();
    // "1" when an open table was closed, "0" when none was open.
    QString close();
    bool isOpen() const { return table_ != nullptr; }
    // The designation code (field CODE_NR, trimmed) for the code, looked up
    // trimmed and upper-cased; "" when it is not there. Opens the table first
    // when needed, and leaves it open.
    QString designationCode(const QString& code);

private:
    TableFactory factory_;
    QString keyField_;
    std::unique_ptr<harrowin::MyServer> table_;
};

} // namespace tessarin::shell
