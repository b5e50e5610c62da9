/*
 * Checks that TSearchDir lists, for each folder, the regular files whose whole extension matches
 * the mask exactly, sorted by name, with each size shown as megabytes to three decimals. It also
 * checks that a recursive search adds one row for each subfolder.
 */
#include "core/TSearchDir.h"
#include "QtPrinters.h"
#include "TempHome.h"
#include "core/VzError.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// Only a.personal and b.personal should match. A different case, a double extension, a hidden
// name, a symbolic link and a folder named like a file are all left out.
TEST(TSearchDir, ListsPlainFilesWhoseWholeExtensionIsTheMask) {
    TempHome home(TempHome::Contents::Empty);
    for (const char* name : {"b.personal", "a.personal", "a.v2.personal", "c.PERSONAL",
                             ".h.personal", "semponto", "d.pontos"})
        home.writeFile(name, "x");
    home.writeFile("sub/e.personal", QString(2 * 1024 * 1024, 'x'));
    QDir(home.path()).mkdir("pasta.personal");
    QFile::link(home.file("a.personal"), home.file("link.personal"));

    TSearchDir busca;
    busca.FindFiles(home.path(), "*.personal", false);
    ASSERT_EQ(busca.RowCount(), 1);
    EXPECT_EQ(busca.Folder(0), home.path());
    ASSERT_EQ(busca.FileCount(0), 2);
    EXPECT_EQ(busca.FileName(0, 0), "a.personal");
    EXPECT_EQ(busca.FileName(0, 1), "b.personal");
    // A one-byte file shows as 0.000MB and the 2 MiB file in sub as 2.000MB, so a megabyte here is
    // 1024×1024 bytes.
    EXPECT_EQ(busca.FileSize(0, 0), "0.000MB");
    EXPECT_THROW(busca.FileName(0, 2), VzError);

    busca.FindFiles(home.path(), "*.personal", true);
    ASSERT_EQ(busca.RowCount(), 3); // the home, pasta.personal, sub
    EXPECT_EQ(busca.FileCount(1), 0);
    EXPECT_EQ(busca.Folder(2), home.file("sub"));
    ASSERT_EQ(busca.FileCount(2), 1);
    EXPECT_EQ(busca.FileSize(2, 0), "2.000MB");

    // A folder that does not exist still gives one row, with no files and no error.
    busca.FindFiles(home.file("nao-existe"), "*.personal", false);
    ASSERT_EQ(busca.RowCount(), 1);
    EXPECT_EQ(busca.FileCount(0), 0);
}
