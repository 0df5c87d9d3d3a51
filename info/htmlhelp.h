// The one layer every help request goes through, in the form of the HTML help interface:
// owner window, help file name ("poronami.chm"), command and data.
#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

inline constexpr int HH_DISPLAY_TOC = 1;   // open at the table of contents
inline constexpr int HH_DISPLAY_INDEX = 2; // open at the index; data: a keyword text
inline constexpr int HH_HELP_CONTEXT = 15; // open the topic of a context number; data: it

// Returns at once; the help window stays beside the program.
void HtmlHelp(QWidget* owner, const QString& helpFile, int command, const QVariant& data = {});

namespace Help {

// One request as HtmlHelp received it.
struct Request {
    QPointer<QWidget> owner;
    QString helpFile;
    int command = 0;
    QVariant data;
};

// The compiled help collection that stands for a help file name: "poronami.chm" is the
// collection "poronami.qhc" delivered with the program.
QString CollectionFor(const QString& helpFile);

// Replaces the viewer that carries out the requests (tests record them); an empty function
// restores the program's help window.
void SetViewer(std::function<void(const Request&)> viewer);

} // namespace Help

// The help menu items of a screen with a topic of its own: item 0 opens the index, any other
// item the screen's topic.
void ScreenHelp(QWidget* owner, int item, int contextNumber);
