// Compiles and evaluates arbitrary expression texts against a small record.
#include "xbase/expression.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace tessarin::xbase;

// A fixed record of four fields for expressions to read. Field indexes start at 0 and an unknown
// name gives -1; the record always reports number 7 and is never deleted.
class Record : public RecordSource {
public:
    int fieldIndex(std::string_view name) const override {
        for (int i = 0; i < 4; ++i)
            if (fields_[i].name == name)
                return i;
        return -1;
    }
    const FieldInfo& fieldInfo(int index) const override { return fields_[index]; }
    std::string_view rawField(int index) const override { return values_[index]; }
    std::string memoBytes(int) const override { return "memo"; }
    bool deleted() const override { return false; }
    std::uint32_t recNo() const override { return 7; }

private:
    FieldInfo fields_[4] = {{"NAME", 'C', 10, 0}, {"NR", 'N', 6, 2}, {"TAG", 'D', 8, 0}, {"OK", 'L', 1, 0}};
    // NAME holds a byte of 0x80 or more, which decodeField converts from CP1252 instead of
    // copying.
    std::string values_[4] = {"M\xFCller    ", "  1.50", "20001231", "T"};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Record record;
    Expression e;
    // Only a text that compiles is evaluated, both as a value and as an index key.
    if (e.compile(std::string_view(reinterpret_cast<const char*>(data), size), record)) {
        Status st = Status::success();
        (void)e.evaluate(record, &st);
        (void)e.evaluateKey(record);
    }
    return 0;
}
