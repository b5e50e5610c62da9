#include "sim/SimOptions.h"

#include <QHash>
#include <functional>

namespace {

constexpr double kDefaultFaultRate = 0.1;

[[noreturn]] void fail(const QString& message) {
    throw SimUsageError(message);
}

double rateOf(const QString& option, const QString& text) {
    bool ok = false;
    const double r = text.toDouble(&ok);
    if (!ok || !(r >= 0.0 && r <= 1.0))
        fail(QStringLiteral("%1: '%2' is not a rate between 0 and 1").arg(option, text));
    return r;
}

int wholeOf(const QString& option, const QString& text, int min, int max) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < min || v > max)
        fail(QStringLiteral("%1: '%2' is not a whole number from %3 to %4")
                 .arg(option, text, QString::number(min), QString::number(max)));
    return v;
}

void parsePatient(SimOptions& o, const QString& text) {
    static const QHash<QString, PatientKind> kinds = {{"normal", PatientKind::Normal},
                                                      {"glaucoma", PatientKind::Glaucoma},
                                                      {"hemianopia", PatientKind::Hemianopia},
                                                      {"depressed", PatientKind::Depressed}};
    if (text.startsWith(QLatin1String("file:"))) {
        o.patient = PatientKind::File;
        o.patientFile = text.mid(5);
        if (o.patientFile.isEmpty())
            fail(QStringLiteral("--patient: file: needs a path"));
        return;
    }
    if (!kinds.contains(text))
        fail(QStringLiteral("--patient: '%1' is not normal, glaucoma, hemianopia, depressed or "
                            "file:PATH")
                 .arg(text));
    o.patient = kinds.value(text);
}

void parseInter(SimOptions& o, const QString& text) {
    for (const QString& item : text.split(QLatin1Char(','))) {
        const QStringList parts = item.split(QLatin1Char(':'));
        if (parts.size() != 2)
            fail(QStringLiteral("--inter: '%1' is not K:D").arg(item));
        InterEvent e;
        e.presentation = wholeOf(QStringLiteral("--inter"), parts[0], 1, 1000000);
        e.digit = wholeOf(QStringLiteral("--inter"), parts[1], 0, 2);
        o.inter.push_back(e);
    }
}

void parseFault(SimOptions& o, const QString& text) {
    const QHash<QString, double*> kinds = {
        {"split", &o.faults.split}, {"garble", &o.faults.garble},  {"drop", &o.faults.drop},
        {"oerr2", &o.faults.oerr2}, {"oerr3", &o.faults.oerr3},    {"oerr4", &o.faults.oerr4},
        {"fcerr", &o.faults.fcerr}, {"discard", &o.faults.discard}};
    for (const QString& item : text.split(QLatin1Char(','))) {
        const int colon = item.indexOf(QLatin1Char(':'));
        const QString name = colon < 0 ? item : item.left(colon);
        if (!kinds.contains(name))
            fail(QStringLiteral("--fault: '%1' is not split, garble, drop, discard, oerr2, oerr3, "
                                "oerr4 or fcerr")
                     .arg(name));
        *kinds.value(name) =
            colon < 0 ? kDefaultFaultRate : rateOf(QStringLiteral("--fault"), item.mid(colon + 1));
    }
}

std::uint64_t seedOf(const QString& text) {
    bool ok = false;
    const qulonglong v = text.toULongLong(&ok);
    if (!ok)
        fail(QStringLiteral("--seed: '%1' is not a whole number").arg(text));
    return v;
}

void checkConsistency(const SimOptions& o) {
    if (o.link.isEmpty() && !o.help)
        fail(QStringLiteral("--link PATH is required"));
    if (o.fp + o.fn >= 1.0)
        fail(QStringLiteral("--fp and --fn together must stay below 1"));
    if (o.faults.instrumentErrors() > 1.0)
        fail(QStringLiteral("--fault: the error reply rates add up to more than 1"));
}

} // namespace

SimOptions SimOptions::Parse(const QStringList& arguments) {
    SimOptions o;
    using Handler = std::function<void(const QString&)>;
    const QHash<QString, Handler> valued = {
        {"--link", [&](const QString& v) { o.link = v; }},
        // Taken out with its value before parsing; seen here only when the value is missing.
        {"--home", [](const QString&) {}},
        {"--patient", [&](const QString& v) { parsePatient(o, v); }},
        {"--age", [&](const QString& v) { o.age = wholeOf("--age", v, 0, 120); }},
        {"--eye",
         [&](const QString& v) {
             if (v != "OD" && v != "OS")
                 fail(QStringLiteral("--eye: '%1' is not OD or OS").arg(v));
             o.eye = v == "OD" ? SimEye::OD : SimEye::OS;
         }},
        {"--fp", [&](const QString& v) { o.fp = rateOf("--fp", v); }},
        {"--fn", [&](const QString& v) { o.fn = rateOf("--fn", v); }},
        {"--fixation-loss",
         [&](const QString& v) { o.fixationLoss = rateOf("--fixation-loss", v); }},
        {"--seed", [&](const QString& v) { o.seed = seedOf(v); }},
        {"--inter", [&](const QString& v) { parseInter(o, v); }},
        {"--fault", [&](const QString& v) { parseFault(o, v); }},
        {"--speed",
         [&](const QString& v) {
             if (v != "real" && v != "fast")
                 fail(QStringLiteral("--speed: '%1' is not real or fast").arg(v));
             o.speed = v == "real" ? SimSpeed::Real : SimSpeed::Fast;
         }},
        {"--truth", [&](const QString& v) { o.truthFile = v; }},
        {"--log", [&](const QString& v) { o.logFile = v; }},
    };
    const QHash<QString, bool*> flags = {{"--exit-after-exam", &o.exitAfterExam},
                                         {"--reconnect", &o.reconnect},
                                         {"--strict", &o.strict},
                                         {"--repeat-echo", &o.repeatEcho},
                                         {"--deterministic", &o.deterministic},
                                         {"--help", &o.help},
                                         {"-h", &o.help}};

    for (int i = 0; i < arguments.size(); ++i) {
        QString name = arguments[i];
        QString value;
        bool inlineValue = false;
        const int eq = name.indexOf(QLatin1Char('='));
        if (name.startsWith(QLatin1String("--")) && eq > 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            inlineValue = true;
        }
        if (flags.contains(name)) {
            if (inlineValue)
                fail(QStringLiteral("%1 takes no value").arg(name));
            *flags.value(name) = true;
        } else if (valued.contains(name)) {
            if (!inlineValue) {
                if (i + 1 >= arguments.size())
                    fail(QStringLiteral("%1 needs a value").arg(name));
                value = arguments[++i];
            }
            valued.value(name)(value);
        } else {
            fail(QStringLiteral("unknown option '%1' (see --help)").arg(arguments[i]));
        }
    }
    checkConsistency(o);
    return o;
}

QString SimOptions::Usage() {
    return QStringLiteral(
        "Usage: vz800-sim --link PATH [options]\n"
        "A virtual perimeter with a simulated patient, served on a pseudo-terminal linked at "
        "PATH.\n"
        "\n"
        "  --home DIR              application folder whose VZ800.ini gives the calibration and "
        "LED scales\n"
        "  --link PATH             where to link the pseudo-terminal (a stale link is replaced)\n"
        "  --patient KIND          normal, glaucoma, hemianopia, depressed or file:PATH "
        "(lines x%y%T)\n"
        "  --age N                 patient's age in years (default 50)\n"
        "  --eye OD|OS             tested eye (default OD)\n"
        "  --fp R, --fn R          false-positive and false-negative rates (0.03, 0.01)\n"
        "  --fixation-loss R       rate of fixation losses at the blind spot (0.03)\n"
        "  --deterministic         the patient sees a stimulus exactly when its level is at or "
        "below the true threshold (no false answers, no fixation losses)\n"
        "  --seed N                makes the answers and faults repeatable\n"
        "  --inter K:D,...         answer the K-th stimulus with \"Inter\"+D (0, 1 or 2)\n"
        "  --fault KIND[:RATE]     split, garble, drop, discard, oerr2, oerr3, oerr4 or fcerr "
        "(rate 0.1); repeatable\n"
        "  --speed real|fast       instrument timing or immediate answers (default real)\n"
        "  --truth FILE            write the true field as x%y%T lines\n"
        "  --log FILE              write every frame and every stimulus\n"
        "  --exit-after-exam       end after the end-of-exam commands\n"
        "  --reconnect             keep serving when the workstation closes the line\n"
        "  --strict                end with status 3 at the first protocol violation (every "
        "violation is reported on standard error and in the log)\n"
        "  --repeat-echo           repeat an unconfirmed echo after 1 s of silence, up to 3 "
        "times\n"
        "  --version               print the version and exit\n");
}
