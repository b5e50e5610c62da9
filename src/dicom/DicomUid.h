#pragma once

// UIDs of the exported objects. They live under the root 2.25, which DICOM (PS3.5 B.2) opens to
// UIDs made from a UUID without registering an organisation root: "2.25." followed by the
// UUID's 128 bits as one decimal number. The UUID is name-based (RFC 4122 version 5, SHA-1)
// in this program's own namespace, over the exam's identity (its ID, its patient, date, time
// and point list) and the kind of UID, so one exam gets the same study, series and instance
// UIDs at every export, and two exams never share one.

#include <QByteArray>
#include <QString>
#include <QUuid>

namespace DicomUid {

// The namespace of the name-based UUIDs (documented in the README).
inline const QUuid kNamespace{QStringLiteral("{e0d7d266-dfd7-4296-a1d3-a3fce6a77039}")};
inline const QString kRoot = QStringLiteral("2.25");

enum class Kind { Study, Series, Instance };

// The UID of that kind for the exam whose identity text is given.
QString ForExam(const QByteArray& examIdentity, Kind kind);

// "2.25." and the UUID as an unsigned decimal number.
QString FromUuid(const QUuid& uuid);

} // namespace DicomUid
