#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;

// What the program needs from the Firebird client library beyond Qt's driver.
namespace FirebirdClient {

// The administrator's passwords, in the order they are tried.
const QStringList& Passwords();
QString UserName();

// The embedded engine keeps its lock files in a folder that every user of the workstation must be
// able to write; without one of our own an ordinary user gets "Permission denied". Called before
// the first database call; an explicit FIREBIRD_LOCK is respected.
void PrepareEnvironment();

// Points a Qt connection at the database as the administrator with that password; it is then
// ready to open.
void SetLogin(QSqlDatabase& db, const QString& connection, const QString& password);

// Whether the database opens for the administrator with one of the passwords; why receives the
// engine's text of the last refusal.
bool Attaches(const QString& connection, QString* why = nullptr);

// Creates an empty UTF-8 database; raises DatabaseError with the engine's text.
void CreateEmptyDatabase(const QString& connection, const QString& password);

// Removes a database the program just created and could not finish.
void DropDatabase(const QString& connection, const QString& password);
// The same with each of the passwords in turn, for a database whose password is not known.
void DropDatabaseAnyPassword(const QString& connection);

// True when the engine's text says another program holds the file open.
bool IsInUseByAnotherProcess(const QString& engineText);

} // namespace FirebirdClient
