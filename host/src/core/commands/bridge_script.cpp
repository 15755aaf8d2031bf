/*
 * Builds the JavaScript through which a page runs host commands. On the configured origin, and
 * only if no orvalisHost exists yet, the script defines a frozen object whose invoke() posts to
 * the command endpoint. The caller's headers are copied first and the secret and content type set
 * afterwards, so they replace any values the caller gave for those two. A payload that is not raw
 * travels as JSON, with undefined sent as null, and an empty successful answer resolves to null.
 */
#include "core/commands/bridge_script.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace orvalis {

namespace {

// invoke() resolves with the command's JSON result and rejects with its error
// text (a string). Raw bodies (Blob, ArrayBuffer, typed arrays) travel as they
// are; Blob bodies upload fastest. Everything it uses is captured before any
// page script runs.
constexpr char kTemplate[] = R"JS((() => {
  'use strict';
  const config = __CONFIG__;
  if (window.location.origin !== config.appOrigin || window.orvalisHost) return;
  const fetchImpl = window.fetch.bind(window);
  const HeadersImpl = window.Headers;
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const encode = encodeURIComponent;
  const isRaw = (p) => p instanceof Blob || p instanceof ArrayBuffer || ArrayBuffer.isView(p);
  async function invoke(command, payload, options) {
    const headers = new HeadersImpl((options && options.headers) || undefined);
    headers.set('x-orvalis-secret', config.secret);
    let body;
    if (isRaw(payload)) {
      headers.set('content-type', 'application/octet-stream');
      body = payload;
    } else {
      headers.set('content-type', 'application/json');
      body = stringify(payload === undefined ? null : payload);
    }
    let response;
    try {
      response = await fetchImpl(config.endpoint + encode(String(command)), {
        method: 'POST', headers, body, cache: 'no-store', credentials: 'omit', referrerPolicy: 'no-referrer',
      });
    } catch (e) {
      throw 'the desktop host did not answer: ' + String(e && e.message ? e.message : e);
    }
    const text = await response.text();
    if (!response.ok) throw text;
    return text === '' ? null : parse(text);
  }
  Object.defineProperty(window, 'orvalisHost', {
    value: Object.freeze({ invoke }), enumerable: true, configurable: false, writable: false,
  });
})();
)JS";

}  // namespace

// The same endpoint gives the same bytes, which a hash of the script relies on.
QByteArray bridgeScript(const BridgeEndpoint& endpoint) {
  const QJsonObject config{
      {QStringLiteral("appOrigin"), endpoint.appOrigin},
      {QStringLiteral("endpoint"), endpoint.commandOrigin + QStringLiteral("/invoke/")},
      {QStringLiteral("secret"), QString::fromLatin1(endpoint.secret)},
  };
  QByteArray script(kTemplate);
  // Compact JSON is also a valid JavaScript object literal, and its quoting keeps quotes or
  // backslashes in a value from ending the string early.
  script.replace("__CONFIG__", QJsonDocument(config).toJson(QJsonDocument::Compact));
  return script;
}

}  // namespace orvalis
