#pragma once
// The head of an HTTP/1.1 request, as the loop-back command channel reads it.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

#include "core/result.h"

namespace orvalis {

struct HttpRequestHead {
  QByteArray method;
  QByteArray target;
  QHash<QByteArray, QByteArray> headers;  // names in lower case, values trimmed

  QByteArray header(const QByteArray& lowerName) const { return headers.value(lowerName); }
};

// `head` is everything before the blank line that ends the head.
Result<HttpRequestHead> parseRequestHead(QByteArrayView head);

}  // namespace orvalis
