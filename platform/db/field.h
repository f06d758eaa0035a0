#pragma once
// One column of a query's current row.
#include <functional>
#include <string>

#include "platform/db/jet_types.h"
#include "platform/db/value.h"

namespace db {

class Query;

class Field {
public:
    Field(Query& owner, int index, std::string name, std::optional<JetType> type, int size);

    const std::string& fieldName() const { return name_; }
    int index() const { return index_; }
    // The column's kind: from the archive's declaration, else from the values the statement returned.
    std::optional<JetType> jetType() const { return type_; }
    int size() const { return size_; }
    // An amount, as its table declares it (db::showAmountsOf): controls show it as money.
    bool money() const;
    Query& dataSet() const { return owner_; }

    bool isNull() const;
    Value value() const;
    // The value as it was read, while the row is being edited (null for a row being inserted); otherwise value().
    Value oldValue() const;
    // Setting a value needs the query in edit or insert state (DatabaseError otherwise); text given to a
    // number or date column is converted as Jet does ("0" → 0, "1,5" → 1.5, "05/03/2024" → date), a number
    // given to a text column is stored as its text.
    void setValue(const Value& v);
    void clear() { setValue(Value()); }

    std::string asString() const;
    void setAsString(const std::string& v) { setValue(Value(v)); }
    int asInteger() const;  // 32-bit; null reads 0
    void setAsInteger(int v) { setValue(Value(v)); }
    long long asLargeInt() const;
    double asFloat() const;
    void setAsFloat(double v) { setValue(Value(v)); }
    double asCurrency() const { return asFloat(); }
    void setAsCurrency(double v) { setAsFloat(v); }
    bool asBoolean() const;
    void setAsBoolean(bool v) { setValue(Value(v)); }
    os::DateTime asDateTime() const;
    void setAsDateTime(os::DateTime v) { setValue(Value(v)); }
    Blob asBlob() const;
    void setAsBlob(const Blob& v) { setValue(Value(v)); }

    // The text a control shows: onGetText when set, else asString().
    std::string displayText() const;
    std::function<void(Field& sender, std::string& text, bool displayText)> onGetText;

private:
    Value cell() const;  // the value in the current row

    Query& owner_;
    int index_;
    std::string name_;
    std::optional<JetType> type_;
    int size_;
};

}  // namespace db
