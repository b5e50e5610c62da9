#pragma once

#include <QString>
#include <QStringList>

// The application folder: where VZ800.ini, Programas/, Bases_estatisticas/, Bitmaps/,
// Bitmaps_stat/, help/ and the work/ folder live. It is the executable's folder unless
// "--home DIR" or the environment variable VZ800_HOME names another.
namespace AppHome {

// The folder in use, without a trailing separator.
QString path();
void set(const QString& folder);

// Chooses the folder from a command line ("--home DIR" or "--home=DIR"), then VZ800_HOME,
// then the executable's folder. Returns the arguments with the --home option removed.
QStringList configure(const QStringList& arguments);

// path() + "/" + relative.
QString file(const QString& relative);

// The folder for the engine's working files (created on demand).
QString workFolder();

// The folder the shipped data was installed to: the executable's folder.
QString shippedDataFolder();

// Copies every shipped file that the home lacks (settings, programs, norms, bitmaps, help) so
// that a fresh folder becomes a working home. Existing files are left alone.
void populate(const QString& home, const QString& dataFolder);

} // namespace AppHome
