#pragma once
// Fixed identity and user-facing texts of the desktop program.

#include <QString>

namespace orvalis::identity {

inline const QString kProductName = QStringLiteral("Orvalis");
inline const QString kVersion = QStringLiteral(ORVALIS_VERSION);
// Keys the single-instance check, the start-up entry and the per-user folders.
inline const QString kAppId = QStringLiteral("com.kendrow.screenmonitor");
inline const QString kWindowTitle = QString::fromUtf8("Orvalis — Work Visible. Teams Stronger.");
inline const QString kTrayTooltip = QString::fromUtf8("Orvalis — saving recordings and screenshots");
inline const QString kMainLabel = QStringLiteral("main");

// Build-time settings (config/orvalis.json).
inline const QString kAppOrigin = QStringLiteral(ORVALIS_APP_ORIGIN);
inline const QString kServiceOrigin = QStringLiteral(ORVALIS_SERVICE_ORIGIN);
inline const QString kFontStyleHost = QStringLiteral(ORVALIS_FONT_STYLE_HOST);
inline const QString kFontFileHost = QStringLiteral(ORVALIS_FONT_FILE_HOST);

}  // namespace orvalis::identity
