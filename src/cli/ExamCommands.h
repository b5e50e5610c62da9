#pragma once

class CommandTable;

// exam delete, exam note: the exam browser's deletion and diagnosis edit, with its rules and
// messages.
void AddExamCommands(CommandTable& table);
