#pragma once

class CommandTable;

// vz800-cli report: an exam's printed report as a PDF file.
void AddReportCommands(CommandTable& table);
