#pragma once
// The outcome of an engine operation: success, or failure with a clear message
// (in German where the user will read it, naming the file). The engine never
// throws across its interface, and no caller may drop an answer unread.
#include <string>
#include <utility>

namespace tessarin::xbase {

class [[nodiscard]] Status {
public:
    static Status success() { return Status(); }
    static Status failure(std::string message) { return Status(std::move(message)); }
    // The answer of every table operation on a table that is closed.
    static Status notOpen() { return failure("Die Tabelle ist nicht geöffnet"); }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& message() const { return message_; }

private:
    Status() = default;
    explicit Status(std::string message) : ok_(false), message_(std::move(message)) {}
    bool ok_ = true;
    std::string message_;
};

} // namespace tessarin::xbase
