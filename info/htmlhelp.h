// The one layer every help request goes through, in the form of the HTML help interface:
// owner window, help file name ("poronami.chm"), command and data.
#pragma once

#include <QString>
#include <QVariant>

class QWidget;

inline constexpr int HH_DISPLAY_TOC = 1;   // open at the table of contents
inline constexpr int HH_DISPLAY_INDEX = 2; // open at the index; data: a keyword text
inline constexpr int HH_HELP_CONTEXT = 15; // open the topic of a context number; data: it

// Returns at once; the help window stays beside the program.
void HtmlHelp(QWidget* owner, const QString& helpFile, int command, const QVariant& data = {});
