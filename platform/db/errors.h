#pragma once
#include <stdexcept>
#include <string>

namespace db {

// An error of the database or of the dataset layer. `statement` is the SQL as the caller wrote it
// (empty when no statement was involved); what() is the message a user may be shown.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const std::string& message, std::string statement = {})
        : std::runtime_error(message), statement_(std::move(statement)) {}
    const std::string& statement() const { return statement_; }

private:
    std::string statement_;
};

// A value that cannot be converted to the wanted kind ("'abc' non è un valore intero valido").
class ConversionError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// A Jet SQL construct the translator does not handle; the message names it.
class UnsupportedSqlError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// The row being saved is no longer in the archive (another workstation deleted it or changed its key).
class RowGoneError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// The row being saved was changed by another workstation since it was read: a column the save changes no longer
// holds what was read. Nothing was written; the pending row keeps what was typed.
class RowChangedError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

}  // namespace db
