#pragma once
// The small xBase expression language of index keys, FOR conditions, filters
// and relations: field names (any case, also ALIAS->FIELD), text, number and
// logical literals, + - * /, comparisons (= is the non-exact text equality,
// == the exact one), .AND. .OR. .NOT., and the functions UPPER, LOWER, STR,
// DTOS, LEFT, RIGHT, SUBSTR, TRIM, RTRIM, LTRIM, ALLTRIM, VAL, DELETED, RECNO.
// An expression is compiled once against a record layout and then evaluated
// on many records; text is handled as Windows-1252 bytes inside.
#include "xbase/field_info.h"
#include "xbase/index_order.h"
#include "xbase/status.h"
#include "xbase/tessarin_xbase_export.h"
#include "xbase/value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin::xbase {

// The record an expression reads. A table is one; tests and tools may supply
// their own.
class TESSARIN_XBASE_EXPORT RecordSource {
public:
    virtual ~RecordSource() = default;
    // 0-based position of a field (name in any case), -1 when there is none.
    virtual int fieldIndex(std::string_view name) const = 0;
    virtual const FieldInfo& fieldInfo(int index) const = 0;
    // The field's bytes in the current record as stored (Windows-1252).
    virtual std::string_view rawField(int index) const = 0;
    // The text of a memo field, Windows-1252.
    virtual std::string memoBytes(int index) const = 0;
    virtual bool deleted() const = 0;
    virtual std::uint32_t recNo() const = 0;
};

namespace expr {
struct Node;
}

class TESSARIN_XBASE_EXPORT Expression {
public:
    Expression();
    ~Expression();
    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;

    // Parses the text and binds its names to the fields of the source. A
    // syntax error or an unknown name answers a failure that names the
    // expression; the expression is then empty.
    Status compile(std::string_view text, const RecordSource& source);

    bool isEmpty() const { return root_ == nullptr; }
    const std::string& text() const { return text_; }

    // The value for the source's current record, text in UTF-8. A runtime
    // type error (e.g. "A" + 1) gives nil and, when asked for, a failure.
    Value evaluate(const RecordSource& source, Status* status = nullptr) const;
    // The same with text as Windows-1252 bytes, as index keys hold it.
    Value evaluateRaw(const RecordSource& source, Status* status = nullptr) const;
    // The value as an index key: text bytes, number, date or logical.
    // Nil becomes the empty text.
    KeyValue evaluateKey(const RecordSource& source) const;
    // A condition: true only for the logical value true.
    bool isTrue(const RecordSource& source) const;

    // For an expression made only of character fields joined by +, each
    // perhaps inside UPPER(): those fields in order, so that a caller can
    // copy the key straight from the record. False for any other form.
    struct FieldSlice {
        int field = -1; // 0-based
        bool upper = false;
    };
    bool characterFieldSlices(const RecordSource& source, std::vector<FieldSlice>& slices) const;

private:
    std::unique_ptr<expr::Node> root_;
    std::string text_;
};

} // namespace tessarin::xbase
