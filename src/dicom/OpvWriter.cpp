#include "dicom/OpvWriter.h"

#include "core/VzError.h"
#include "dicom/DicomUid.h"
#include "settings/TBIniSettings.h"

#include <QCryptographicHash>
#include <QFile>
#include <cmath>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctk.h>

namespace {

struct Code {
    const char* value;
    const char* scheme;
    const char* meaning;
};

// The standard's codes (PS3.16): test patterns (CID 4250), strategies (CID 4251), screening
// test mode (CID 4252), fixation monitoring (CID 4253), illumination colour (CID 4255) and the
// procedure modifier (CID 4256).
constexpr Code kCentral76{"111806", "DCM", "Visual Field Central 76 Point Test Pattern"};
constexpr Code kMacula{"111804", "DCM", "Visual Field Macula Test Pattern"};
constexpr Code kFullThreshold{"111827", "DCM", "Visual Field Normal Test Strategy"};
constexpr Code kSingleLuminance{"111840", "DCM", "Single luminance"};
constexpr Code kBlindSpotMonitoring{"111844", "DCM", "Blind Spot Monitoring"};
constexpr Code kWhite{"371251000", "SCT", "White color"};
constexpr Code kRed{"371240000", "SCT", "Red color"};
constexpr Code kBlue{"405738005", "SCT", "Blue color"};
constexpr Code kScreening{"360156006", "SCT", "Screening"};
constexpr Code kDiagnostic{"261004008", "SCT", "Diagnostic"};

// This program's private codes, for what the standard has no code of its own (README lists
// them too).
constexpr Code kPrivateCodes[] = {
    {"C24", OpvWriter::kPrivateScheme, "Central 24 graus, 54 pontos"},
    {"C10", OpvWriter::kPrivateScheme, "Central 10 graus, 68 pontos"},
    {"P3060", OpvWriter::kPrivateScheme, "Periferico 30-60 graus, 68 pontos"},
    {"PERS", OpvWriter::kPrivateScheme, "Programa personalizado"},
    {"LRAP", OpvWriter::kPrivateScheme, "Limiar Rapido"},
    {"LRAP2", OpvWriter::kPrivateScheme, "Limiar Rapido 2"},
    {"ALISC", OpvWriter::kPrivateScheme, "Alisc"},
    {"BUSCAB", OpvWriter::kPrivateScheme, "Busca binaria"},
    {"STEP3", OpvWriter::kPrivateScheme, "Degrau de 3 dB"},
    {"LFAST", OpvWriter::kPrivateScheme, "Limiar Fast"},
    {"SCREEN", OpvWriter::kPrivateScheme, "Screening de um nivel"},
    {"NOFIX", OpvWriter::kPrivateScheme, "Sem monitoramento da fixacao"},
    {"FINALIDADE", OpvWriter::kPrivateScheme, "Finalidade do exame"},
    {"NORMDEV", OpvWriter::kPrivateScheme, "Desvio das normas por idade e limites estatisticos"},
};

const Code& PrivateCode(const char* value) {
    for (const Code& c : kPrivateCodes)
        if (qstrcmp(c.value, value) == 0)
            return c;
    throw VzError(QStringLiteral("Código privado desconhecido: %1").arg(value));
}

const Code& PatternCode(const QString& programa) {
    if (programa == QStringLiteral("Central 30º"))
        return kCentral76;
    if (programa == QStringLiteral("Mácula"))
        return kMacula;
    if (programa == QStringLiteral("Central 24º"))
        return PrivateCode("C24");
    if (programa == QStringLiteral("Central 10º"))
        return PrivateCode("C10");
    if (programa == QStringLiteral("Periferico 30-60º"))
        return PrivateCode("P3060");
    return PrivateCode("PERS");
}

const Code& StrategyCode(const QString& estrategia) {
    if (estrategia == QStringLiteral("Limiar Completo"))
        return kFullThreshold;
    if (estrategia == QStringLiteral("Limiar Rápido"))
        return PrivateCode("LRAP");
    if (estrategia == QStringLiteral("LimiarRapido2"))
        return PrivateCode("LRAP2");
    if (estrategia == QStringLiteral("Alisc"))
        return PrivateCode("ALISC");
    if (estrategia == QStringLiteral("BuscaB"))
        return PrivateCode("BUSCAB");
    if (estrategia == QStringLiteral("step3"))
        return PrivateCode("STEP3");
    if (estrategia == QStringLiteral("LimiarFast"))
        return PrivateCode("LFAST");
    if (estrategia == QStringLiteral("Screening"))
        return PrivateCode("SCREEN");
    throw VzError(QStringLiteral("Estratégia sem código DICOM: %1").arg(estrategia));
}

const Code& ColourCode(const QString& cor) {
    if (cor == QStringLiteral("Vermelha"))
        return kRed;
    if (cor == QStringLiteral("Azul"))
        return kBlue;
    if (cor == QStringLiteral("Branca"))
        return kWhite;
    throw VzError(QStringLiteral("Cor de estímulo sem código DICOM: %1").arg(cor));
}

// Goldmann stimulus sizes I to V: 1/4, 1, 4, 16 and 64 mm² on a bowl of 300 mm radius
// (Anderson DR, Patella VM, Automated Static Perimetry, 2nd ed., Mosby 1999, ch. 2), in
// square degrees.
double StimulusAreaDeg2(const QString& size) {
    static const QStringList sizes = {"I", "II", "III", "IV", "V"};
    const int i = sizes.indexOf(size);
    if (i < 0)
        throw VzError(QStringLiteral("Tamanho de estímulo desconhecido: %1").arg(size));
    const double mm2 = 0.25 * std::pow(4.0, i);
    const double degPerMm = 180.0 / (M_PI * 300.0);
    return mm2 * degPerMm * degPerMm;
}

// The bowl conventions the decibel scale of projection perimetry refers to: a 31.5 asb
// (10 cd/m²) white background and a 10000 asb (3183 cd/m²) brightest stimulus, 0 dB (same
// source). The instrument keeps no photometric calibration of its own.
constexpr double kBackgroundCdM2 = 10.0;
constexpr double kMaximumStimulusCdM2 = 10000.0 / M_PI;

class Writer {
public:
    explicit Writer(DcmItem& item) : m_item(item) {}

    Writer& Str(const DcmTagKey& tag, const QString& value) {
        check(m_item.putAndInsertString(tag, value.toUtf8().constData()), tag);
        return *this;
    }
    Writer& Str(const DcmTagKey& tag, const char* value) {
        check(m_item.putAndInsertString(tag, value), tag);
        return *this;
    }
    Writer& Fl(const DcmTagKey& tag, double value) {
        check(m_item.putAndInsertFloat32(tag, static_cast<Float32>(value)), tag);
        return *this;
    }
    Writer& Fd(const DcmTagKey& tag, double value) {
        check(m_item.putAndInsertFloat64(tag, value), tag);
        return *this;
    }
    Writer& Us(const DcmTagKey& tag, int value) {
        check(m_item.putAndInsertUint16(tag, static_cast<Uint16>(value)), tag);
        return *this;
    }
    Writer& Flag(const DcmTagKey& tag, bool value) { return Str(tag, value ? "YES" : "NO"); }
    Writer& Empty(const DcmTagKey& tag) {
        check(m_item.insertEmptyElement(tag), tag);
        return *this;
    }
    // A new item appended to the sequence.
    DcmItem& Item(const DcmTagKey& sequence) {
        DcmItem* item = nullptr;
        check(m_item.findOrCreateSequenceItem(sequence, item, -2), sequence);
        return *item;
    }
    Writer& CodeItem(const DcmTagKey& sequence, const Code& code) {
        Writer(Item(sequence))
            .Str(DCM_CodeValue, code.value)
            .Str(DCM_CodingSchemeDesignator, code.scheme)
            .Str(DCM_CodeMeaning, code.meaning);
        return *this;
    }

private:
    static void check(const OFCondition& status, const DcmTagKey& tag) {
        if (status.bad())
            throw VzError(QStringLiteral("DICOM: %1 em %2")
                              .arg(QString::fromLatin1(status.text()),
                                   QString::fromLatin1(tag.toString().c_str())));
    }
    DcmItem& m_item;
};

// A name as the record keeps it, in DICOM's person-name form: the last word is the family
// name, the words before it the given names, and a leading title ("Dr.", "Dra.") the prefix.
QString PersonName(const QString& name) {
    QStringList words = name.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString prefix;
    if (words.size() > 1 &&
        (words.front().compare(QStringLiteral("Dr."), Qt::CaseInsensitive) == 0 ||
         words.front().compare(QStringLiteral("Dra."), Qt::CaseInsensitive) == 0))
        prefix = words.takeFirst();
    if (words.isEmpty())
        return {};
    const QString family = words.takeLast();
    QString pn = family + QLatin1Char('^') + words.join(QLatin1Char(' '));
    if (!prefix.isEmpty())
        pn += QStringLiteral("^^") + prefix;
    // No empty trailing components.
    while (pn.endsWith(QLatin1Char('^')))
        pn.chop(1);
    return pn;
}

QString Date(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString();
}

QString Time(const QTime& time) {
    return time.isValid() ? time.toString(QStringLiteral("HHmmss")) : QString();
}

// What makes the exam itself, for its UIDs: the same exam exported twice gets the same UIDs.
QByteArray Identity(const OpvExam& exam) {
    QCryptographicHash points(QCryptographicHash::Sha1);
    for (const OpvPoint& p : exam.pontos) {
        points.addData(QByteArray::number(p.position.x()) + ',' +
                       QByteArray::number(p.position.y()));
        for (int v : p.values)
            points.addData(',' + QByteArray::number(v));
        points.addData(";");
    }
    return QByteArray("exame:") + QByteArray::number(exam.id) +
           "|paciente:" + QByteArray::number(exam.idPaciente) + '|' + Date(exam.data).toLatin1() +
           '|' + Time(exam.hora).toLatin1() + '|' + points.result().toHex();
}

void PatientAndStudy(Writer& w, const OpvExam& exam, const QByteArray& identity) {
    w.Str(DCM_SpecificCharacterSet, "ISO_IR 192")
        .Str(DCM_PatientName, PersonName(exam.nome))
        .Str(DCM_PatientID, QString::number(exam.numFicha > 0 ? exam.numFicha : exam.idPaciente))
        .Str(DCM_PatientBirthDate, Date(exam.nascimento))
        .Empty(DCM_PatientSex)
        .Str(DCM_StudyInstanceUID, DicomUid::ForExam(identity, DicomUid::Kind::Study))
        .Str(DCM_StudyDate, Date(exam.data))
        .Str(DCM_StudyTime, Time(exam.hora))
        .Str(DCM_ReferringPhysicianName, PersonName(exam.responsavel))
        .Str(DCM_StudyID, QString::number(exam.id))
        .Empty(DCM_AccessionNumber)
        .Str(DCM_PatientAge, QStringLiteral("%1Y").arg(exam.idade, 3, 10, QLatin1Char('0')));
}

void Series(Writer& w, const OpvExam& exam, const QByteArray& identity) {
    w.Str(DCM_Modality, "OPV")
        .Str(DCM_SeriesInstanceUID, DicomUid::ForExam(identity, DicomUid::Kind::Series))
        .Str(DCM_SeriesNumber, "1")
        .Str(DCM_SeriesDate, Date(exam.data))
        .Str(DCM_SeriesTime, Time(exam.hora))
        .Str(DCM_PerformedProcedureStepStartDate, Date(exam.data))
        .Str(DCM_PerformedProcedureStepStartTime, Time(exam.hora));

    // The test pattern and the strategy, each with whether the test was a screening.
    for (const Code* code : {&PatternCode(exam.programa), &StrategyCode(exam.estrategia)}) {
        DcmItem& item = w.Item(DCM_PerformedProtocolCodeSequence);
        Writer protocol(item);
        protocol.Str(DCM_CodeValue, code->value)
            .Str(DCM_CodingSchemeDesignator, code->scheme)
            .Str(DCM_CodeMeaning, code->meaning);
        Writer context(protocol.Item(DCM_ProtocolContextSequence));
        context.Str(DCM_ValueType, "CODE")
            .CodeItem(DCM_ConceptNameCodeSequence, PrivateCode("FINALIDADE"))
            .CodeItem(DCM_ConceptCodeSequence, exam.IsScreening() ? kScreening : kDiagnostic);
    }
}

void Equipment(Writer& w, const OpvWriter::Context& context) {
    w.Str(DCM_Manufacturer, "VZ800")
        .Str(DCM_ManufacturerModelName, "VZ800")
        .Str(DCM_DeviceSerialNumber, "VZ800")
        .Str(DCM_SoftwareVersions, context.softwareVersion);
}

void TestParameters(Writer& w, const OpvExam& exam, const OpvWriter::Context& context) {
    double extent = 0;
    for (const OpvPoint& p : exam.pontos)
        extent = std::max(extent, std::hypot(double(p.position.x()), double(p.position.y())));
    w.Fl(DCM_VisualFieldHorizontalExtent, 2 * extent)
        .Fl(DCM_VisualFieldVerticalExtent, 2 * extent)
        .Str(DCM_VisualFieldShape, "CIRCLE");
    if (exam.IsScreening())
        w.CodeItem(DCM_ScreeningTestModeCodeSequence, kSingleLuminance);
    w.Fl(DCM_MaximumStimulusLuminance, kMaximumStimulusCdM2)
        .Fl(DCM_BackgroundLuminance, kBackgroundCdM2)
        .CodeItem(DCM_StimulusColorCodeSequence, ColourCode(exam.corEstimulo))
        .CodeItem(DCM_BackgroundIlluminationColorCodeSequence, kWhite)
        .Fl(DCM_StimulusArea, StimulusAreaDeg2(exam.tamEstimulo))
        .Fl(DCM_StimulusPresentationTime, context.stimulusMilliseconds);
}

void Counter(Writer& w, const OpvCounter& counter, const DcmTagKey& trials, const DcmTagKey& hits,
             const DcmTagKey& estimateFlag, const DcmTagKey& estimate) {
    w.Us(trials, counter.trials).Us(hits, counter.hits);
    const bool estimated = counter.known && counter.trials > 0;
    w.Flag(estimateFlag, estimated);
    if (estimated)
        w.Fl(estimate, 100.0 * counter.hits / counter.trials);
}

void Reliability(Writer& w, const OpvExam& exam) {
    DcmItem& fixation = w.Item(DCM_FixationSequence);
    Writer f(fixation);
    const bool blindSpot = exam.monitoramento == QStringLiteral("Mancha Cega");
    f.CodeItem(DCM_FixationMonitoringCodeSequence,
               blindSpot ? kBlindSpotMonitoring : PrivateCode("NOFIX"));
    if (blindSpot) {
        f.Us(DCM_FixationCheckedQuantity, exam.perdaFixacao.trials)
            .Us(DCM_PatientNotProperlyFixatedQuantity, exam.perdaFixacao.hits);
    }
    f.Flag(DCM_ExcessiveFixationLossesDataFlag, false);

    DcmItem& catchTrials = w.Item(DCM_VisualFieldCatchTrialSequence);
    Writer c(catchTrials);
    const bool trials = exam.falsoPositivo.known && exam.falsoNegativo.known;
    c.Flag(DCM_CatchTrialsDataFlag, trials);
    if (trials) {
        Counter(c, exam.falsoNegativo, DCM_NegativeCatchTrialsQuantity, DCM_FalseNegativesQuantity,
                DCM_FalseNegativesEstimateFlag, DCM_FalseNegativesEstimate);
        c.Flag(DCM_ExcessiveFalseNegativesDataFlag, false);
        Counter(c, exam.falsoPositivo, DCM_PositiveCatchTrialsQuantity, DCM_FalsePositivesQuantity,
                DCM_FalsePositivesEstimateFlag, DCM_FalsePositivesEstimate);
        c.Flag(DCM_ExcessiveFalsePositivesDataFlag, false);
    }
    w.Str(DCM_StimuliRetestingQuantity,
          QString::number(std::count_if(exam.pontos.begin(), exam.pontos.end(),
                                        [](const OpvPoint& p) { return p.values.size() > 1; })));
}

// The probability of a deviation as the upper bound of its class, in percent: 0.5, 1, 2 or 5,
// and 100 for a point within normal limits.
double ClassBound(const std::optional<double>& probabilityClass) {
    return probabilityClass ? *probabilityClass : 100.0;
}

// The age norms the deviations were computed with: the database's NormalRef table, the
// exam's normative set.
void NormalsDataSet(Writer w, const OpvExam& exam) {
    w.Str(DCM_DataSetName, "NormalRef")
        .Str(DCM_DataSetVersion, exam.normSet == QStringLiteral("0") ? "1" : "2")
        .Str(DCM_DataSetSource, "VZ800");
}

void Algorithm(Writer w) {
    w.CodeItem(DCM_AlgorithmFamilyCodeSequence, PrivateCode("NORMDEV"))
        .Str(DCM_AlgorithmName, "VZ800 TBMapStat")
        .Str(DCM_AlgorithmVersion, VZ800_VERSION);
}

void Measurements(Writer& w, const OpvExam& exam) {
    w.Str(DCM_MeasurementLaterality, exam.olho == QStringLiteral("Olho Esquerdo") ? "L" : "R")
        .Flag(DCM_PresentedVisualStimuliDataFlag, exam.totalApresentacoes > 0);
    if (exam.totalApresentacoes > 0)
        w.Us(DCM_NumberOfVisualStimuli, exam.totalApresentacoes);
    w.Fl(DCM_VisualFieldTestDuration, exam.duracaoSegundos);
    bool fovealOk = false;
    const int foveal = exam.limiarFoveal.trimmed().toInt(&fovealOk);
    w.Flag(DCM_FovealSensitivityMeasured, fovealOk);
    if (fovealOk)
        w.Fl(DCM_FovealSensitivity, foveal);
    w.Flag(DCM_FovealPointNormativeDataFlag, false)
        .Flag(DCM_ScreeningBaselineMeasured, false)
        .Flag(DCM_BlindSpotLocalized, false)
        // 0 dB, the brightest stimulus: a point not seen there has no measurable sensitivity.
        .Fl(DCM_MinimumSensitivityValue, 0)
        .Flag(DCM_TestPointNormalsDataFlag, exam.normals);
    if (exam.normals) {
        NormalsDataSet(Writer(w.Item(DCM_TestPointNormalsSequence)), exam);
        for (const DcmTagKey& tag : {DCM_AgeCorrectedSensitivityDeviationAlgorithmSequence,
                                     DCM_GeneralizedDefectSensitivityDeviationAlgorithmSequence})
            Algorithm(Writer(w.Item(tag)));
    }

    for (const OpvPoint& p : exam.pontos) {
        Writer point(w.Item(DCM_VisualFieldTestPointSequence));
        point.Fl(DCM_VisualFieldTestPointXCoordinate, p.position.x())
            .Fl(DCM_VisualFieldTestPointYCoordinate, p.position.y());
        const int first = p.values.front();
        if (exam.IsScreening()) {
            point.Str(DCM_StimulusResults, first != 0 ? "SEEN" : "NOT SEEN");
            continue;
        }
        // 0 dB is the brightest stimulus: a point with no higher value was not seen below it.
        point.Str(DCM_StimulusResults, first > 0 ? "SEEN" : "NOT SEEN")
            .Fl(DCM_SensitivityValue, first);
        if (p.values.size() > 1) {
            point.Str(DCM_RetestStimulusSeen, p.values[1] > 0 ? "YES" : "NO")
                .Fl(DCM_RetestSensitivityValue, p.values[1]);
        }
        if (!exam.normals || !p.normal)
            continue;
        // Every point needs its normals; the blind spot, which the deviation maps leave out,
        // carries its plain difference from the normal value, within normal limits and
        // without a pattern deviation.
        if (p.blindSpot) {
            Writer(point.Item(DCM_VisualFieldTestPointNormalsSequence))
                .Fl(DCM_AgeCorrectedSensitivityDeviationValue, first - *p.normal)
                .Fl(DCM_AgeCorrectedSensitivityDeviationProbabilityValue, ClassBound({}))
                .Flag(DCM_GeneralizedDefectCorrectedSensitivityDeviationFlag, false);
            continue;
        }
        Writer normals(point.Item(DCM_VisualFieldTestPointNormalsSequence));
        normals.Fl(DCM_AgeCorrectedSensitivityDeviationValue, *p.total)
            .Fl(DCM_AgeCorrectedSensitivityDeviationProbabilityValue, ClassBound(p.totalP));
        normals.Flag(DCM_GeneralizedDefectCorrectedSensitivityDeviationFlag, p.pattern.has_value());
        if (p.pattern)
            normals.Fl(DCM_GeneralizedDefectCorrectedSensitivityDeviationValue, *p.pattern)
                .Fl(DCM_GeneralizedDefectCorrectedSensitivityDeviationProbabilityValue,
                    ClassBound(p.patternP));
    }
}

void Results(Writer& w, const OpvExam& exam) {
    if (!exam.IsScreening()) {
        double sum = 0;
        int count = 0;
        for (const OpvPoint& p : exam.pontos)
            if (!p.blindSpot) {
                sum += p.values.front();
                ++count;
            }
        w.Fl(DCM_VisualFieldMeanSensitivity, count > 0 ? sum / count : 0);
    }
    w.Flag(DCM_VisualFieldTestNormalsFlag, exam.normals);
    if (!exam.normals)
        return;
    Writer r(w.Item(DCM_ResultsNormalsSequence));
    NormalsDataSet(r, exam);
    r.Fl(DCM_GlobalDeviationFromNormal, exam.md)
        .Flag(DCM_GlobalDeviationProbabilityNormalsFlag, false)
        .Fl(DCM_LocalizedDeviationFromNormal, exam.psd)
        .Flag(DCM_LocalDeviationProbabilityNormalsFlag, false);
}

// Short-term fluctuation and CPSD belong to the results themselves, not to their normals.
void Fluctuation(Writer& w, const OpvExam& exam) {
    const bool sf = exam.normals && exam.hasSF;
    const bool cpsd = exam.normals && exam.hasCPSD;
    w.Flag(DCM_ShortTermFluctuationCalculated, sf);
    if (sf)
        w.Fl(DCM_ShortTermFluctuation, exam.sf);
    w.Flag(DCM_ShortTermFluctuationProbabilityCalculated, false);
    w.Flag(DCM_CorrectedLocalizedDeviationFromNormalCalculated, cpsd);
    if (cpsd)
        w.Fl(DCM_CorrectedLocalizedDeviationFromNormal, exam.cpsd);
    w.Flag(DCM_CorrectedLocalizedDeviationFromNormalProbabilityCalculated, false);
}

// The lens and pupil of the tested eye.
void ClinicalInformation(Writer& w, const OpvExam& exam) {
    const bool left = exam.olho == QStringLiteral("Olho Esquerdo");
    Writer eye(w.Item(left ? DCM_OphthalmicPatientClinicalInformationLeftEyeSequence
                           : DCM_OphthalmicPatientClinicalInformationRightEyeSequence));
    Writer lens(eye.Item(DCM_RefractiveParametersUsedOnPatientSequence));
    lens.Fl(DCM_SphericalLensPower, exam.rxEsferico)
        .Fl(DCM_CylinderLensPower, exam.rxCilindrico)
        .Fl(DCM_CylinderAxis, exam.rxEixo);
    if (exam.diametroPupilar > 0)
        eye.Fd(DCM_PupilSize, exam.diametroPupilar);
    else
        eye.Empty(DCM_PupilSize);
    eye.Empty(DCM_PupilDilated);
}

} // namespace

OpvWriter::Context OpvWriter::InstallationContext() {
    TBIniSettings settings;
    settings.LoadSettings();
    bool ok = false;
    const int ms = settings.GetStimulusPresentationTime().trimmed().toInt(&ok);
    if (!ok || ms <= 0)
        throw VzError(QStringLiteral("%1: [HARDWARE] StimulusPresentationTime deve ser um número "
                                     "inteiro positivo de milissegundos")
                          .arg(settings.GetSettingsPath()));
    Context context;
    context.stimulusMilliseconds = ms;
    return context;
}

void OpvWriter::Write(const OpvExam& exam, const Context& context, const QString& path) {
    if (exam.pontos.empty())
        throw VzError(QStringLiteral("O exame %1 não tem pontos").arg(exam.id));
    const QByteArray identity = Identity(exam);
    DcmFileFormat file;
    Writer w(*file.getDataset());
    w.Str(DCM_SOPClassUID, kSopClassUid)
        .Str(DCM_SOPInstanceUID, DicomUid::ForExam(identity, DicomUid::Kind::Instance))
        .Str(DCM_InstanceNumber, "1");
    PatientAndStudy(w, exam, identity);
    Series(w, exam, identity);
    Equipment(w, context);
    TestParameters(w, exam, context);
    Reliability(w, exam);
    Measurements(w, exam);
    Results(w, exam);
    Fluctuation(w, exam);
    ClinicalInformation(w, exam);

    // Written beside the target and renamed over it, so a failed export leaves no half file.
    const QString partial = path + QStringLiteral(".partial");
    const OFCondition status =
        file.saveFile(QFile::encodeName(partial).constData(), EXS_LittleEndianExplicit);
    if (status.bad()) {
        QFile::remove(partial);
        throw VzError(QStringLiteral("Não foi possível gravar %1: %2")
                          .arg(path, QString::fromLatin1(status.text())));
    }
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw VzError(QStringLiteral("Não foi possível gravar %1").arg(path));
    }
}
