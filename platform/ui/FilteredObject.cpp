/*
 * Tells widgets apart by QObject::isWidgetType, with no dynamic cast.
 */
#include "platform/ui/FilteredObject.h"

#include <QWidget>

QWidget* filteredWidget(QObject* watched)
{
    return watched && watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr;
}
