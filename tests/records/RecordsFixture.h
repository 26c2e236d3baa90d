/*
 * Tests derive from RecordsFixture: SetUp points the data root at its own TempFolder and turns
 * debug output off, and TearDown restores the system root and output. The SQL helpers open a new
 * SQLite connection on user.db for each call, separate from any UserDatabase, and close it before
 * returning. They therefore see only what has reached the file.
 */
#pragma once
// A data root in a fresh temporary folder with an empty user list, and small helpers to look into user.db.
#include "../platform/TempFolder.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "records/UserDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace zemora::test {

class RecordsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        setDebugOutputEnabled(false);
        setDataRoot(mRoot.str());
        gUsers.clear();
        // With the list empty, the current user is the guest with id 0 until a database supplies
        // real ids.
        setCurrentUser({0, kGuestUserName});
    }
    void TearDown() override
    {
        gUsers.clear();
        setDataRoot(systemDataRoot());
        setDebugOutputEnabled(true);
    }

    // Taken from UserDatabase, so the helpers and the code under test use the same file.
    std::string dbPath() const { return UserDatabase::databasePath(); }

    // Runs SQL straight through SQLite, outside the layer under test.
    void rawSql(const std::string& sql) const
    {
        sqlite3* db = nullptr;
        // sqlite3_open creates the file when it is absent, which is how tests build old databases;
        // a failed ASSERT here returns only from this helper.
        ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        // Runs every statement in the string in order and stops at the first error.
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        // Copied before sqlite3_free releases the message.
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }

    // Every row of a query, columns joined with "|".
    std::vector<std::string> rows(const std::string& sql) const
    {
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        if (sqlite3_open(dbPath().c_str(), &db) != SQLITE_OK)
            return out;
        sqlite3_stmt* statement = nullptr;
        // Only the first statement is run; a prepare error gives the same empty result as a query
        // with no rows.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                std::string row;
                for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                    const unsigned char* text = sqlite3_column_text(statement, c);
                    // SQLite converts every value to text here, so REAL 60 becomes 60.0, and SQL
                    // NULL is shown as NULL.
                    row += (c ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
                }
                out.push_back(row);
            }
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return out;
    }

    std::vector<std::string> columns(const std::string& table) const
    {
        std::vector<std::string> names;
        // Column names come in declaration order; an unknown table gives an empty list.
        for (const std::string& row : rows("SELECT name FROM pragma_table_info('" + table + "');"))
            names.push_back(row);
        return names;
    }

    // Constructed before SetUp, so its path is ready when the data root is set.
    TempFolder mRoot;
};

} // namespace zemora::test
