#include "ui/viewer/TGLMap3D.h"

#include "analysis/NormSetSelector.h"
#include "core/MessageService.h"
#include "core/Nearest.h"
#include "core/VzError.h"
#include "gl/ExamMapSet.h"
#include "records/TBExame.h"
#include "reports/StoredExam.h"
#include "ui/progressao/ExportarDicom.h"
#include "ui/progressao/TfrmProgressao.h"

#include <algorithm>

// A stored exam opened in the viewer, as the exam browser's "Mapas" does.

ExamMapInput MapInputOf(const TExamMapData& data, QSize size) {
    ExamMapInput input = MapInputOf(data);
    input.size = size;
    // The numbers grow with the map, from the panel's designed size up.
    input.fontSize = std::max(input.fontSize, int(Nearest(input.fontSize * double(size.height()) /
                                                          TGLMap3D::kPanelSize.height())));
    return input;
}

void SetExamMapImages(TGLMap3D& viewer, const TExamMapData& data) {
    const ExamMapInput input = MapInputOf(data, TGLMap3D::kPanelSize);
    QImage numerico, pontos;
    if (!input.pointLines.isEmpty()) {
        numerico = PaintNumericMap(input);
        if (ExamRules::HasPointsMap(data) && !ExamRules::IsScreening(data)) {
            // A list the points map refuses leaves no picture: the viewer then keeps the map
            // and its print from the operator, and says why when it opens.
            try {
                pontos = PaintPointsMap(input);
            } catch (const VzError& e) {
                MessageService::error(QStringLiteral("Problemas ao gerar o mapa de pontos!\r\n") +
                                          e.message(),
                                      QStringLiteral("Erro"));
            }
        }
    }
    viewer.SetMapImages(numerico, pontos);
}

void LoadStoredExam(TGLMap3D& viewer, TDMVovaveruze& dm, TBExame& exame) {
    const StoredExamView stored = ReadStoredExam(dm, exame);
    // The deviation maps of the prints use the exam's normative set.
    NormSetSelector::set(stored.normSet);
    viewer.SetExamData(stored.data);
    viewer.SetPrograma(stored.data.programa);
    viewer.SetEstrategia(stored.data.estrategia);
    viewer.setWindowTitle(stored.data.programa + QStringLiteral(" - ") + stored.data.estrategia);

    SetExamMapImages(viewer, stored.data);

    const int idExame = exame.GetID();
    const int idPaciente = exame.GetIDPaciente();
    const TExamMapData& d = stored.data;
    viewer.SetExamActions([&dm, idExame](QWidget* parent) { ExportarDicom(parent, dm, idExame); },
                          [&dm, idPaciente, d](QWidget* parent) {
                              AbrirProgressao(parent, dm, idPaciente, d.nomePaciente, d.olho,
                                              d.programa);
                          });
}
