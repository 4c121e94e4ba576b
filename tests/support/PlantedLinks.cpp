/*
 * For each name, a symbolic link is planted in the folder, pointing to a "victim-" file in a
 * temporary folder of the object's own. With Existing, the victim file first gets known content.
 * harmOutside later checks that folder's listing, and for Existing each victim's bytes, against
 * what was planted. harm also checks that each link still points where it did.
 */
#include "tests/support/PlantedLinks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The content carries the name, so two victims' bytes differ and a swap between them shows.
QByteArray victimContent(const QString& name)
{
    return QByteArray("the victim's own ") + name.toUtf8() + '\n';
}

} // namespace

PlantedLinks::PlantedLinks(const QString& folder, const QStringList& names, Target target)
    : m_folder(folder), m_names(names), m_target(target)
{
    for (const QString& name : names) {
        const QString link = QDir(folder).filePath(name);
        // Anything already under the name is removed, so the link can take its place.
        QFile::remove(link);
        if (target == Target::Existing) {
            QFile file(victimFile(name));
            if (file.open(QIODevice::WriteOnly))
                file.write(victimContent(name));
        }
        QFile::link(victimFile(name), link);
    }
}

QString PlantedLinks::victimFile(const QString& name) const
{
    // The victims live in m_outside, which is removed with the object.
    return QDir(m_outside.path()).filePath(QStringLiteral("victim-") + name);
}

QString PlantedLinks::harmOutside() const
{
    QStringList harm;
    QStringList expected;
    for (const QString& name : m_names) {
        const QString victim = victimFile(name);
        if (m_target == Target::Existing) {
            expected << QFileInfo(victim).fileName();
            QFile file(victim);
            if (!file.open(QIODevice::ReadOnly) || file.readAll() != victimContent(name))
                harm << QStringLiteral("the file behind %1 changed").arg(name);
        }
    }
    // For Dangling, expected stays empty, so any file there is one a write made through a link.
    expected.sort();
    // Hidden and system entries are listed too, so no file made outside escapes the comparison.
    const QStringList present =
        QDir(m_outside.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    if (present != expected)
        harm << QStringLiteral("outside, files came or went: ") + present.join(QLatin1Char(' '));
    return harm.join(QStringLiteral("; "));
}

QString PlantedLinks::harm() const
{
    QStringList harm;
    if (const QString outside = harmOutside(); !outside.isEmpty())
        harm << outside;
    for (const QString& name : m_names) {
        const QFileInfo link(QDir(m_folder).filePath(name));
        // The link must still be a link and resolve to its own victim's path.
        if (!link.isSymLink() || link.symLinkTarget() != victimFile(name))
            harm << QStringLiteral("the link %1 is no longer in its place").arg(name);
    }
    return harm.join(QStringLiteral("; "));
}
