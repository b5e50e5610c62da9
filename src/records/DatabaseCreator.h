#pragma once

#include <QString>

class QSqlDatabase;

// Makes a new database: the schema scripts of the application folder's schema/, then the age
// norms. Also brings an existing database up to the newest script.
namespace DatabaseCreator {

// path as DATABASE/PathBD names it (relative to the application folder, or "host:/path").
// normsFile: the norms to load; empty means schema/normalref.csv of the application folder.
// Refuses to touch an existing file; on any failure nothing is left behind. Raises VzError.
void CreateDatabase(const QString& path, const QString& normsFile = {});

// Removes a database this program made and could not finish (a demonstration that failed half
// way), file and all. No connection of the process may hold it open.
void DropDatabase(const QString& path);

// The version of the newest script applied to the database: 0 for a database that is not one
// of ours (no exams table); a database made before versions were kept counts as version 1.
int SchemaVersion(QSqlDatabase& db);

// Applies, in order, every script of the folder above the database's version; returns how
// many. Each script runs in one transaction with the record of its number, so it takes effect
// whole or not at all. Must run outside any open transaction of the connection. Raises VzError
// naming the script and statement that failed.
int UpgradeSchema(QSqlDatabase& db, const QString& schemaFolder);

} // namespace DatabaseCreator
