#pragma once

class CommandTable;

// export: a stored exam as a DICOM visual-field file.
void AddExportCommands(CommandTable& table);
