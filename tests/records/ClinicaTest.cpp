/*
 * Tests the clinic details record (TBDadosClinica) against the fixture's data module. The cases
 * cover reading when no row exists, a first save that inserts, later saves that change that one
 * row, and the logo stored as a 32-bit bitmap and decoded back. They also check that over-long
 * text and a logo column holding no picture are refused with VzError.
 */
#include "RecordsFixtures.h"

#include "records/TBDadosClinica.h"

#include <QtEndian>

namespace {

// Builds a picture with a different colour at each pixel, so a round trip can be compared pixel
// for pixel; for 100×100 the red and green values reach 198, and blue at (99, 99) is (99 + 99) %
// 256 = 198.
QImage Picture(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 2, y * 2, (x + y) % 256));
    return image;
}

} // namespace

// With no row, every getter returns empty text or a null image; ExistsDadosClinica is the only way
// to tell there is no row.
TEST_F(RecordsTest, ClinicWithoutARowReadsEmptyAndTheFirstSaveInserts) {
    TBDadosClinica clinica(dm());
    clinica.SelectDadosClinica();
    EXPECT_EQ(clinica.GetNome(), "");
    EXPECT_EQ(clinica.GetCidadeEstado(), "");
    EXPECT_TRUE(clinica.GetLogoStream().isEmpty());
    EXPECT_TRUE(clinica.GetLogo().isNull());
    EXPECT_FALSE(clinica.ExistsDadosClinica());

    // An empty QImage stands for "no logo"; the first test shows that it reads back as an empty
    // stream and a null image.
    clinica.InsertDadosClinica("Clínica Visão", "Rua A, 10", QImage(), "Recife/PE", "81 5555");
    ASSERT_TRUE(clinica.ExistsDadosClinica());
    clinica.UpdateDadosClinica("Clínica Visão Clara", "Rua B, 20", QImage(), "Olinda/PE",
                               "81 6666");
    clinica.SelectDadosClinica();
    EXPECT_EQ(clinica.GetNome(), "Clínica Visão Clara");
    EXPECT_EQ(clinica.GetEndereco(), "Rua B, 20");
    EXPECT_EQ(clinica.GetTelefone(), "81 6666");
    EXPECT_EQ(clinica.GetCidadeEstado(), "Olinda/PE");

    // Reads every ID through the operation dataset. Exactly one row, with ID 1, shows that
    // UpdateDadosClinica changed the inserted row and added none.
    TDataSet& all = dm().IBQueryClinicaOperation;
    all.SetSQL("SELECT ID FROM DadosClinica");
    all.Open();
    EXPECT_EQ(all.AsInteger("ID"), 1);
    all.Next();
    EXPECT_TRUE(all.Eof()) << "a second save must not add a row";
}

TEST_F(RecordsTest, LogoIsKeptAsA32BitBitmapAndReadsBackThePicture) {
    const QImage logo = Picture(100, 100);
    TBDadosClinica clinica(dm());
    clinica.InsertDadosClinica("Clínica", "", logo, "", "");
    clinica.SelectDadosClinica();

    const QByteArray bmp = clinica.GetLogoStream();
    // 54 bytes is the BMP file header (14) plus the info header (40). Offsets 2, 18, 22 and 28 are
    // the little-endian file size, width, height and bits per pixel, so these checks pin the
    // stored form to a 100×100, 32-bit bitmap.
    ASSERT_GE(bmp.size(), 54);
    EXPECT_TRUE(bmp.startsWith("BM"));
    EXPECT_EQ(qFromLittleEndian<quint32>(bmp.constData() + 2), quint32(bmp.size()));
    EXPECT_EQ(qFromLittleEndian<qint32>(bmp.constData() + 18), 100);
    EXPECT_EQ(qFromLittleEndian<qint32>(bmp.constData() + 22), 100);
    EXPECT_EQ(qFromLittleEndian<quint16>(bmp.constData() + 28), 32);
    // The decoded logo is converted to the source's format so that QImage equality compares pixels
    // alone; equality means the bitmap lost nothing.
    EXPECT_EQ(clinica.GetLogo().convertToFormat(QImage::Format_RGB32), logo);
}

TEST_F(RecordsTest, PngAndJpegLogosAreStoredAsBitmaps) {
    QTemporaryDir dir;
    // Each format is written to a temporary file, loaded with LoadPicture and saved with
    // UpdateDadosClinica alone. The read-back shows that the bytes kept are a bitmap ("BM"),
    // whatever format the file had.
    for (const char* format : {"PNG", "JPG"}) {
        const QString path = dir.filePath(QString("logo.") + format);
        ASSERT_TRUE(Picture(40, 30).save(path, format)) << format;
        TBDadosClinica clinica(dm());
        clinica.UpdateDadosClinica("Clínica", "", TBDadosClinica::LoadPicture(path), "", "");
        clinica.SelectDadosClinica();
        EXPECT_TRUE(clinica.GetLogoStream().startsWith("BM")) << format;
        EXPECT_EQ(clinica.GetLogo().size(), QSize(40, 30)) << format;
    }
    // Once the directory is removed, the path inside it no longer exists, and LoadPicture must
    // throw VzError instead of returning a null image.
    dir.remove();
    EXPECT_THROW(TBDadosClinica::LoadPicture(dir.filePath("nada.png")), VzError);
}

TEST_F(RecordsTest, OverlongClinicTextIsRefusedAndNothingWritten) {
    TBDadosClinica clinica(dm());
    // A 41-character name must be refused by a VzError thrown before anything reaches the table,
    // as the following ExistsDadosClinica check confirms.
    EXPECT_THROW(clinica.InsertDadosClinica(QString(41, 'c'), "", QImage(), "", ""), VzError);
    EXPECT_FALSE(clinica.ExistsDadosClinica());
}

TEST_F(RecordsTest, LogoThatIsNotAPictureFailsWhenDecoded) {
    // The procedure is run straight on the dataset, so bytes that are no picture land in the logo
    // column. SelectDadosClinica still succeeds, and only decoding them in GetLogo throws.
    TDataSet& ds = dm().IBQueryClinicaOperation;
    ds.SetSQL("Execute Procedure InsertDadosClinica :nome,:endereco,:telefone,:cidadeEstado,"
              ":logoClinica");
    ds.SetParam("logoClinica", QByteArray("não é uma imagem"));
    ds.ExecSQL();
    TBDadosClinica clinica(dm());
    clinica.SelectDadosClinica();
    EXPECT_THROW(clinica.GetLogo(), VzError);
}
