#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// A small owner of SQLite's C handles: the database closed and every
// statement finalised by their destructors, every failure an exception that
// names the file and SQLite's own words.
namespace lum::service {

class SqliteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SqliteStatement;

class SqliteDb {
public:
    enum class Mode { ReadWrite, ReadOnly };
    // ReadWrite creates the file when missing; ReadOnly never writes to it.
    SqliteDb(const std::filesystem::path& file, Mode mode);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // Runs statements that return no rows.
    void Execute(const std::string& sql);
    SqliteStatement Prepare(const std::string& sql);
    const std::filesystem::path& File() const { return file_; }

    [[noreturn]] void Fail(const std::string& what) const;

private:
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
};

class SqliteStatement {
public:
    SqliteStatement(SqliteDb& db, sqlite3_stmt* statement) : db_(&db), statement_(statement) {}
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement& operator=(SqliteStatement&&) = delete;

    // Parameters count from 1, as SQLite's do.
    void Bind(int index, const std::string& text);
    void Bind(int index, std::int64_t number);
    void BindNull(int index);
    // True while a row is there to read; false once the statement is done.
    bool Step();
    std::string Text(int column) const;
    std::optional<std::string> OptionalText(int column) const;
    std::int64_t Integer(int column) const;

private:
    SqliteDb* db_;
    sqlite3_stmt* statement_;
};

} // namespace lum::service
