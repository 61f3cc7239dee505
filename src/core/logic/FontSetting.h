#pragma once

#include <QString>

// The program's fonts. Each is a name and a size, held as texts in two shared variables and in
// two settings, each setting in a section of its own.
enum class ProgramFont { Default, Display, Entry, ToDo, Letterhead, Report, Vellagon, Print };

// Reads the eight font names, then the eight sizes, from the settings into their variables.
void readFontSettings();

// Keeps a font chosen in a font command: its name and size (the shortest text of the point
// size) go into the font's variables and settings, the name first. A size that is no positive
// number (a font sized in pixels) is not stored, and the size in use stays.
void keepChosenFont(ProgramFont font, const QString& name, const QString& size);
