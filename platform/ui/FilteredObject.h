#pragma once

class QObject;
class QWidget;

// The widget an application-wide event filter was handed, or nullptr when it
// is some other object. Such a filter is handed every object of the process,
// the browser engine's own Qt Quick objects among them, whose classes come
// without type information: the one call that tells them apart stays here,
// where the sanitizer's dynamic-type check is told so.
QWidget* filteredWidget(QObject* watched);
