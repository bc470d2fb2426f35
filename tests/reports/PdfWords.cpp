/*
 * Runs pdftotext with -bbox and reads page starts and word boxes from its HTML with one pattern,
 * so that a word takes the number of the page tag last met.
 */
#include "PdfWords.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

QString unescaped(QString text)
{
    text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'");
    // The ampersand comes last: "&amp;lt;" stands for "&lt;" and would otherwise end up as "<".
    return text.replace("&amp;", "&");
}

} // namespace

QList<PdfWord> PdfWords(const QString &path)
{
    QProcess p;
    p.start("pdftotext", {"-bbox", path, "-"});
    // No start, or no end within 30 seconds, gives an empty list.
    if (!p.waitForFinished(30000))
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression token(
        R"re(<page\b|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QList<PdfWord> words;
    int page = 0;
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        words << PdfWord{page, unescaped(m.captured(5)), m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble()};
    }
    return words;
}
