#include "platform/db/field.h"

#include "platform/db/query.h"

namespace db {

Field::Field(Query& owner, int index, std::string name, std::optional<JetType> type, int size)
    : owner_(owner), index_(index), name_(std::move(name)), type_(type), size_(size) {}

bool Field::isNull() const { return value().isNull(); }

std::string Field::asString() const { return value().asString(); }
int Field::asInteger() const { return static_cast<int>(value().asInteger()); }
long long Field::asLargeInt() const { return value().asInteger(); }
double Field::asFloat() const { return value().asFloat(); }
bool Field::asBoolean() const { return value().asBoolean(); }
os::DateTime Field::asDateTime() const { return value().asDateTime(); }
Blob Field::asBlob() const { return value().asBlob(); }

std::string Field::displayText() const {
    if (!onGetText) return asString();
    std::string text;
    onGetText(const_cast<Field&>(*this), text, true);
    return text;
}

}  // namespace db
