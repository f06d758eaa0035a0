/*
 * Reads a column's value for the caller: the accessors fetch the cell of the current row at each
 * call and leave conversion to Value, so no value is stored in the field itself.
 */
#include "platform/db/field.h"

#include "platform/db/query.h"

namespace db {

Field::Field(Query& owner, int index, std::string name, std::optional<JetType> type, int size)
    : owner_(owner), index_(index), name_(std::move(name)), type_(type), size_(size) {}

bool Field::isNull() const { return cell().isNull(); }
Value Field::value() const { return cell(); }

std::string Field::asString() const { return cell().asString(); }
int Field::asInteger() const { return static_cast<int>(cell().asInteger()); }
long long Field::asLargeInt() const { return cell().asInteger(); }
double Field::asFloat() const { return cell().asFloat(); }
bool Field::asBoolean() const { return cell().asBoolean(); }
os::DateTime Field::asDateTime() const { return cell().asDateTime(); }
Blob Field::asBlob() const { return cell().asBlob(); }

std::string Field::displayText() const {
    if (!onGetText) return asString();
    std::string text;
    // The text starts empty, so a handler that leaves it alone shows nothing.
    onGetText(const_cast<Field&>(*this), text, true);
    return text;
}

}  // namespace db
