#include "dicom/DicomUid.h"

#include <array>

QString DicomUid::FromUuid(const QUuid& uuid) {
    const QByteArray bytes = uuid.toRfc4122();
    std::array<unsigned, 16> number{};
    for (int i = 0; i < 16; ++i)
        number[std::size_t(i)] = static_cast<unsigned char>(bytes[i]);
    // Long division of the big-endian 128-bit number by ten, one digit at a time.
    QString digits;
    bool zero = false;
    while (!zero) {
        unsigned remainder = 0;
        zero = true;
        for (unsigned& byte : number) {
            const unsigned value = remainder * 256 + byte;
            byte = value / 10;
            remainder = value % 10;
            zero = zero && byte == 0;
        }
        digits.prepend(QChar(u'0' + remainder));
    }
    return kRoot + QLatin1Char('.') + digits;
}

QString DicomUid::ForExam(const QByteArray& examIdentity, Kind kind) {
    const char* suffix = kind == Kind::Study ? "|study" : kind == Kind::Series ? "|series" : "|sop";
    return FromUuid(QUuid::createUuidV5(kNamespace, examIdentity + suffix));
}
