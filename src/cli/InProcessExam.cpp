#include "cli/InProcessExam.h"

#include "core/AppHome.h"

InProcessExam::InProcessExam(const SimOptions& options, std::uint64_t seed)
    : m_session(options, AppHome::path(), seed), m_peer(m_session, m_port), m_seed(seed) {}

std::unique_ptr<ExamSession> InProcessExam::Run(const TBIniSettings& settings, const NewExam& exam,
                                                IndexCalculator* indices,
                                                HeadlessExamScreen::QuestionObserver messages) {
    ExamSession::Options options;
    options.seed = m_seed;
    options.pacing.afterReply = options.pacing.aroundMovement = std::chrono::milliseconds(0);
    options.messages = std::move(messages);
    return ExamSession::Run(settings, exam, m_port, QStringLiteral("memoria"), indices, options);
}

double InProcessExam::TrueThreshold(double x, double y) const {
    return m_session.patient().trueThreshold(x, y);
}

SimOptions InProcessExam::Patient(PatientKind kind, int age, bool leftEye) {
    SimOptions o;
    o.link = QStringLiteral("memoria");
    o.patient = kind;
    o.age = age;
    o.eye = leftEye ? SimEye::OS : SimEye::OD;
    o.fp = 0.03;
    o.fn = 0.01;
    o.fixationLoss = 0.03;
    o.speed = SimSpeed::Fast;
    return o;
}
