#pragma once

// Writes a stored exam as a DICOM Ophthalmic Visual Field Static Perimetry Measurements object
// (SOP class 1.2.840.10008.5.1.4.1.1.80.1), a Part 10 file in explicit VR little endian.
//
// Coded values: the test pattern and strategy go in Performed Protocol Code Sequence, with the
// standard's code where one describes the same thing and this program's private codes
// (coding scheme "99VZ800", listed in kPrivateCodes) otherwise. A Screening exam is exported
// with each point's seen or not-seen result, as a screening test of single luminance; it carries
// no sensitivities and no normals.

#include "dicom/OpvExam.h"

#include <QString>

namespace OpvWriter {

constexpr const char* kSopClassUid = "1.2.840.10008.5.1.4.1.1.80.1";
constexpr const char* kPrivateScheme = "99VZ800";

// What the file needs besides the exam: the installation's stimulus duration (HARDWARE
// StimulusPresentationTime, ms), which the exam row does not keep.
struct Context {
    int stimulusMilliseconds = 200;
    QString softwareVersion = QStringLiteral(VZ800_VERSION);
};

// The context of this installation: the stimulus duration of the application folder's
// VZ800.ini. Raises VzError when the key is missing or not a positive whole number.
Context InstallationContext();

// Raises VzError when the file cannot be written; nothing is left at path then.
void Write(const OpvExam& exam, const Context& context, const QString& path);

} // namespace OpvWriter
