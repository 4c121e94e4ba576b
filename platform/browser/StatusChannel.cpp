/*
 * Carries window.status assignments from the pages to C++ by injecting a script into every
 * document and listening for its console messages. The constructor and beginPage install that
 * script with the current generation written into it. The script queues reports in the top
 * document and logs a short prefixed message; onConsoleMessage turns that message into readQueue,
 * whose result deliver filters by generation and emits as statusText. loadEnded re-accepts the
 * generation of a document that a load left in place, and flush blurs focused elements and reads
 * the queue while waiting. These methods share the generation counter, the left-in-place
 * generation and the ready-script list.
 */
#include "platform/browser/StatusChannel.h"

#include "platform/browser/BrowserPage.h"
#include "platform/browser/ScriptText.h"
#include "platform/browser/ScriptWait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

// Every console message of the channel script starts with this marker; the handler below matches
// the letter that follows it.
const QString kPrefix = QStringLiteral("\u0001ziduver-status\u0001");
// installScript looks up the previous generation's script by this name and removes it, so only one
// copy is ever injected.
const QString kScriptName = QStringLiteral("ziduver-status-channel");

// @PREFIX@ and @GEN@ are filled in per generation. The channel object is
// kept non-enumerable and read-only so page scripts do not trip over it.
const char* const kChannelScript = R"JS(
(function () {
  'use strict';
  var KEY = '__ziduverStatus', PREFIX = @PREFIX@, GEN = @GEN@, READY_EVENT = @READY@;
  if (Object.prototype.hasOwnProperty.call(window, KEY)) return;

  function reachableTop() {
    try {
      if (window.top !== window && window.top[KEY]) return window.top[KEY];
    } catch (e) {}
    return null;
  }

  function blurFrame(w) {
    var i, d, a;
    try { for (i = 0; i < w.frames.length; i++) blurFrame(w.frames[i]); } catch (e) {}
    try {
      d = w.document;
      a = d.activeElement;
      if (a && a !== d.body && a !== d.documentElement && a.tagName !== 'IFRAME' &&
          a.tagName !== 'FRAME' && typeof a.blur === 'function') a.blur();
    } catch (e) {
      try { w.postMessage(PREFIX + 'blur', '*'); } catch (e2) {}
    }
  }

  var queue = [];
  var ready = [];
  var channel = {
    gen: GEN,
    push: function (text) {
      queue.push(text);
      if (queue.length === 1) console.log(PREFIX + 'N' + GEN);
    },
    scriptReady: function (name) {
      ready.push(name);
      console.log(PREFIX + 'N' + GEN);
    },
    take: function () {
      var q = queue;
      queue = [];
      return JSON.stringify({ g: GEN, r: q, s: ready });
    },
    flush: function () {
      blurFrame(window);
      return channel.take();
    }
  };
  Object.defineProperty(window, KEY, { value: channel });

  var hub = window.top === window ? channel : reachableTop();
  var last = '';
  Object.defineProperty(window, 'status', {
    configurable: true,
    enumerable: true,
    get: function () { return last; },
    set: function (value) {
      last = String(value);
      if (hub) hub.push(last);
      else console.log(PREFIX + 'T' + GEN + ':' + last);
    }
  });
  // A page's own script says it has set itself up; the frames' scripts say
  // it through the top document.
  document.addEventListener(READY_EVENT, function (e) {
    var name = String(e.detail);
    if (hub) hub.scriptReady(name);
    else console.log(PREFIX + 'R' + GEN + ':' + name);
  });
  window.addEventListener('message', function (e) {
    if (e.data === PREFIX + 'blur') blurFrame(window);
  });
  if (window.top === window) console.log(PREFIX + 'C' + GEN);
})();
)JS";

// Both return an empty string when the document has no channel object, and deliver ignores an
// empty result; kFlushCall blurs focused elements before taking the queue.
const QString kTakeCall = QStringLiteral("(function(){var c=window.__ziduverStatus;return c?c.take():'';})()");
const QString kFlushCall = QStringLiteral("(function(){var c=window.__ziduverStatus;return c?c.flush():'';})()");

} // namespace

StatusChannel::StatusChannel(BrowserPage* page) : QObject(page), m_page(page)
{
    // The prefix is set before the script is installed, so messages of the very first document are
    // already routed here.
    m_page->setConsolePrefix(kPrefix);
    connect(m_page, &BrowserPage::prefixedConsoleMessage, this, &StatusChannel::onConsoleMessage);
    installScript();
}

void StatusChannel::beginPage()
{
    // The increment comes first so the script installed below carries the new number; the replaced
    // document's reports then fail accepted() unless loadEnded adopts it again.
    ++m_generation;
    m_stillShown = -1;
    m_newDocumentSeen = false;
    m_readyScripts.clear();
    installScript();
}

void StatusChannel::loadEnded()
{
    // A "C" message of the current generation means the new document replaced the old one, so
    // there is nothing to adopt.
    if (m_newDocumentSeen)
        return;
    // Ask the document shown which generation it belongs to; adopt it only
    // if nothing has been asked for or created since.
    const int requested = m_generation;
    QPointer<StatusChannel> self(this);
    m_page->runJavaScript(QStringLiteral("(function(){var c=window.__ziduverStatus;return c?c.gen:-1;})()"),
                          QWebEngineScript::MainWorld, [self, requested](const QVariant& result) {
                              bool isNumber = false;
                              const int shown = result.toInt(&isNumber);
                              // Example: the shown page is generation 3, beginPage makes it 4, and
                              // a download leaves the old document in place; the query answers 3,
                              // and 3 < 4, so m_stillShown becomes 3 and both 3 and 4 pass
                              // accepted(). If another beginPage ran meanwhile (generation 5), the
                              // answer is discarded.
                              if (self && isNumber && self->m_generation == requested && !self->m_newDocumentSeen
                                  && shown >= 0 && shown < requested) {
                                  self->m_stillShown = shown;
                                  // Its queue may hold reports whose signal
                                  // was dropped meanwhile; until it is read,
                                  // it signals nothing new.
                                  self->readQueue();
                              }
                          });
}

bool StatusChannel::accepted(int generation) const
{
    // m_stillShown is -1 when no left-in-place document is accepted; generations start at 0 and
    // only grow, so -1 never matches.
    return generation == m_generation || (m_stillShown >= 0 && generation == m_stillShown);
}

void StatusChannel::installScript()
{
    QWebEngineScriptCollection& scripts = m_page->scripts();
    for (const QWebEngineScript& old : scripts.find(kScriptName))
        scripts.remove(old);

    QString source = QString::fromUtf8(kChannelScript);
    source.replace(QStringLiteral("@PREFIX@"), jsStringLiteral(kPrefix));
    source.replace(QStringLiteral("@GEN@"), QString::number(m_generation));
    source.replace(QStringLiteral("@READY@"), jsStringLiteral(QString::fromLatin1(kScriptReadyEvent)));

    QWebEngineScript script;
    script.setName(kScriptName);
    // Injecting at document creation redefines window.status before any page script can assign it,
    // in sub-frames too.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(source);
    scripts.insert(script);
}

QString StatusChannel::currentPageLoadedCheck() const
{
    // Checking gen keeps an older document that is still shown, and already complete, from
    // counting as the new page loaded.
    return QStringLiteral("(function(){var c=window.__ziduverStatus;"
                          "return !!c && c.gen === %1 && document.readyState === 'complete';})()")
        .arg(m_generation);
}

void StatusChannel::onConsoleMessage(const QString& message)
{
    // "C<gen>": a top document was created; "N<gen>": the top document's
    // queue has something; "T<gen>:<text>": a report of a frame that cannot
    // reach the top document.
    if (message.startsWith(QLatin1Char('C'))) {
        // Once the new top document exists, the old generation is no longer accepted.
        if (message.mid(1).toInt() == m_generation) {
            m_newDocumentSeen = true;
            m_stillShown = -1;
        }
    } else if (message.startsWith(QLatin1Char('N'))) {
        // An "N" message carries no text; it only prompts a read of the top document's queue.
        if (accepted(message.mid(1).toInt()))
            readQueue();
    } else if (message.startsWith(QLatin1Char('T')) || message.startsWith(QLatin1Char('R'))) {
        const qsizetype colon = message.indexOf(QLatin1Char(':'));
        // Example: "T4:hello" has its colon at 2, so mid(1, 1) is "4". A missing colon (-1) or one
        // at 1 with no digits drops the message.
        if (colon <= 1 || !accepted(message.mid(1, colon - 1).toInt()))
            return;
        if (message.startsWith(QLatin1Char('T')))
            emit statusText(message.mid(colon + 1));
        else if (!m_readyScripts.contains(message.mid(colon + 1)))
            m_readyScripts << message.mid(colon + 1);
    }
}

void StatusChannel::readQueue()
{
    // Results of scripts run in one frame come back in the order they were
    // asked for, so successive reads deliver in order.
    QPointer<StatusChannel> self(this);
    // Run in the main world because the channel object is defined on the page's own window.
    m_page->runJavaScript(kTakeCall, QWebEngineScript::MainWorld, [self](const QVariant& result) {
        if (self)
            self->deliver(result);
    });
}

bool StatusChannel::flush(int timeoutMs)
{
    QPointer<StatusChannel> self(this);
    // deliver runs from the result callback, so when the answer comes in time its reports are
    // emitted before flush returns.
    return runScriptAndWait(m_page, kFlushCall, timeoutMs, [self](const QVariant& result) {
        if (self)
            self->deliver(result);
    });
}

void StatusChannel::deliver(const QVariant& result)
{
    const QString json = result.toString();
    if (json.isEmpty())
        return;
    const QJsonObject taken = QJsonDocument::fromJson(json.toUtf8()).object();
    // A missing "g" reads as -1, which accepted() never matches.
    if (!accepted(taken.value(QLatin1String("g")).toInt(-1)))
        return;
    // Ready names are added once each; a name reported again is ignored.
    for (const QJsonValue& name : taken.value(QLatin1String("s")).toArray())
        if (!m_readyScripts.contains(name.toString()))
            m_readyScripts << name.toString();
    const QJsonArray reports = taken.value(QLatin1String("r")).toArray();
    // The generation is captured so that a receiver calling beginPage stops the remaining reports.
    const int generation = m_generation;
    QPointer<StatusChannel> self(this);
    for (const QJsonValue& report : reports) {
        emit statusText(report.toString());
        // A receiver may delete the view, or replace the page, which makes
        // the rest of these reports stale.
        if (!self || self->m_generation != generation)
            return;
    }
}
