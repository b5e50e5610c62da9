/*
 * Checks that DicomUid writes a UUID as one decimal integer under the 2.25 root. It also checks
 * that the study, series and instance UIDs derived from an exam's key text repeat for the same
 * text and kind, and stay within DICOM's 64-character limit.
 */
#include "dicom/DicomUid.h"

#include <gtest/gtest.h>

namespace {

TEST(DicomUid, TheUuidAsOneDecimalNumberUnderTheRoot) {
    // Worked out by hand: 2^128 - 1 and 2^64 + 1 in decimal.
    EXPECT_EQ(DicomUid::FromUuid(QUuid(QStringLiteral("{ffffffff-ffff-ffff-ffff-ffffffffffff}"))),
              "2.25.340282366920938463463374607431768211455");
    // Only the lowest bit of each 64-bit half is set here, giving 2^64 + 1; the null UUID gives
    // 2.25.0.
    EXPECT_EQ(DicomUid::FromUuid(QUuid(QStringLiteral("{00000000-0000-0001-0000-000000000001}"))),
              "2.25.18446744073709551617");
    EXPECT_EQ(DicomUid::FromUuid(QUuid()), "2.25.0");
}

TEST(DicomUid, StablePerExamAndKind) {
    const QByteArray exam = "exame:7|paciente:2|20240501|090000|abc";
    using K = DicomUid::Kind;
    EXPECT_EQ(DicomUid::ForExam(exam, K::Instance), DicomUid::ForExam(exam, K::Instance));
    EXPECT_NE(DicomUid::ForExam(exam, K::Study), DicomUid::ForExam(exam, K::Series));
    // Appending a single byte to the key changes the UID, so a change at the key's end is not
    // lost.
    EXPECT_NE(DicomUid::ForExam(exam, K::Instance), DicomUid::ForExam(exam + "d", K::Instance));
    for (K kind : {K::Study, K::Series, K::Instance}) {
        const QString uid = DicomUid::ForExam(exam, kind);
        EXPECT_TRUE(uid.startsWith("2.25.")) << uid.toStdString();
        // 64 characters is the longest UID that DICOM allows.
        EXPECT_LE(uid.size(), 64);
    }
}

} // namespace
