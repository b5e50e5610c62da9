#pragma once

class QWidget;
class TDMVovaveruze;

// "Exportar DICOM": asks where to save the exam's DICOM visual-field file and writes it; an
// error reaches the caller (the guarded click shows it). Cancelling the file choice writes
// nothing. Returns whether a file was written.
bool ExportarDicom(QWidget* parent, TDMVovaveruze& dm, int idExame);
