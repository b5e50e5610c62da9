#include "ui/progressao/ExportarDicom.h"

#include "core/MessageService.h"
#include "dicom/OpvExam.h"
#include "dicom/OpvWriter.h"
#include "ui/common/FileChooser.h"

bool ExportarDicom(QWidget* parent, TDMVovaveruze& dm, int idExame) {
    const QString path = FileChooser::current().GetSaveFileName(
        parent, QStringLiteral("Exportar DICOM"), QStringLiteral("exame%1.dcm").arg(idExame),
        QStringLiteral("Arquivos DICOM (*.dcm)"));
    if (path.isEmpty())
        return false;
    OpvWriter::Write(ReadOpvExam(dm, idExame), OpvWriter::InstallationContext(), path);
    MessageService::inform(QStringLiteral("Exame exportado em %1").arg(path));
    return true;
}
