#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// What another user of a shared program folder leaves under the names the
// program writes there: a symbolic link into a folder outside, either to a
// file of the victim's (Existing) or to a name that holds no file yet
// (Dangling), which a write through the link would create.
class PlantedLinks {
public:
    enum class Target { Existing, Dangling };

    PlantedLinks(const QString& folder, const QStringList& names, Target target);

    // The harm done since they were planted, in words: a victim's file
    // changed or gone, a file made outside, a planted link gone from its
    // name. "" when there is none.
    QString harm() const;
    // The same, save that a link replaced by a file of the program's own
    // (never written through) is no harm.
    QString harmOutside() const;

    static const char* name(Target target) { return target == Target::Existing ? "existing" : "dangling"; }

private:
    QString victimFile(const QString& name) const;
    QString m_folder;
    QStringList m_names;
    Target m_target;
    QTemporaryDir m_outside;
};
