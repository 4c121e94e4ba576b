/*
 * Measures a page against the engine's data-URL limit by counting its percent-encoded length. It
 * also turns a page into the bytes of a file: a <base> element is placed after the head tag, else
 * after a leading doctype, else first in the page, and a UTF-8 byte-order mark goes in front of it
 * all.
 */
#include "platform/pages/WrittenPage.h"

#include <QRegularExpression>

namespace written_page {

namespace {

// What QWebEnginePage::setHtml puts in front of the encoded page.
constexpr qsizetype kDataPrefix = sizeof("data:text/html;charset=UTF-8,") - 1;
// The engine's limit on URL length, less a margin.
constexpr qsizetype kUrlLimit = 2 * 1024 * 1024 - 1024;

bool unreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

} // namespace

bool fitsInDataUrl(const QByteArray& utf8)
{
    qsizetype length = kDataPrefix;
    // Every byte costs at least one character, so a page whose raw size already passes the limit
    // is refused without the loop.
    if (length + utf8.size() > kUrlLimit)
        return false;
    for (char c : utf8) {
        // Bytes outside the unreserved set are counted as %XX, three characters each: 1,000 blanks
        // count as 3,000.
        length += unreserved(c) ? 1 : 3;
        // The loop stops at the first byte that crosses the limit instead of counting the rest.
        if (length > kUrlLimit)
            return false;
    }
    return true;
}

QByteArray fileContent(const QString& html, const QUrl& baseUrl)
{
    QString page = html;
    if (baseUrl.isValid() && !baseUrl.isEmpty()) {
        QString href = baseUrl.toString(QUrl::FullyEncoded);
        // The href goes inside a double-quoted attribute, so & and " are written as entities.
        href.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('"'), QLatin1String("&quot;"));
        const QString base = QStringLiteral("<base href=\"%1\">").arg(href);
        static const QRegularExpression head(QStringLiteral("<head(\\s[^>]*)?>"),
                                             QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression doctype(QStringLiteral("^\\s*<!doctype[^>]*>"),
                                                QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch inHead = head.match(page);
        const QRegularExpressionMatch afterDoctype = doctype.match(page);
        // The head tag is searched for anywhere in the page, so a <head> that follows a doctype
        // wins over the doctype.
        if (inHead.hasMatch())
            page.insert(inHead.capturedEnd(), base);
        else if (afterDoctype.hasMatch())
            page.insert(afterDoctype.capturedEnd(), base);
        else
            page.prepend(base);
    }
    return QByteArray("\xEF\xBB\xBF") + page.toUtf8();
}

} // namespace written_page
