/*
 * Writes the text of a start-up entry and reads one back to tell whether it is in effect. On the
 * way out each argument is quoted by itself, the arguments are joined with blanks, and the whole
 * command is then escaped as a string value. The reader looks at two switches only and never
 * checks the command.
 */
#include "core/shell/autostart_entry.h"

#include "core/app_identity.h"

namespace orvalis {

namespace {

// Characters that force an Exec argument into double quotes.
bool needsQuotes(const QString& arg) {
  static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  // Unquoted, an empty argument would vanish between the blanks of the joined line.
  if (arg.isEmpty()) return true;
  for (QChar c : arg) {
    if (reserved.contains(c)) return true;
  }
  return false;
}

// Escapes of a desktop-entry string value.
QString escapeValue(const QString& s) {
  QString out;
  out.reserve(s.size());
  for (QChar c : s) {
    switch (c.unicode()) {
      case '\\':
        out += QStringLiteral("\\\\");
        break;
      case '\n':
        out += QStringLiteral("\\n");
        break;
      case '\t':
        out += QStringLiteral("\\t");
        break;
      case '\r':
        out += QStringLiteral("\\r");
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Neither this nor its counterpart accepts other words, so "Hidden=yes" leaves the entry in
// effect.
bool isTrue(const QString& v) {
  return v.trimmed().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}
bool isFalse(const QString& v) {
  return v.trimmed().compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString desktopExecArgument(const QString& arg) {
  QString a = arg;
  // A percent sign alone does not force quotes: "50%" becomes "50%%".
  a.replace(u'%', QStringLiteral("%%"));  // field codes
  if (!needsQuotes(a)) return a;
  QString quoted = QStringLiteral("\"");
  for (QChar c : a) {
    // Inside double quotes these four still need a backslash. The value escape later doubles it:
    // a$b becomes "a\$b" here and "a\\$b" in the file.
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
    quoted += c;
  }
  return quoted + u'"';
}

QByteArray buildAutostartEntry(const QString& executable, const QStringList& arguments) {
  QStringList exec{desktopExecArgument(executable)};
  for (const QString& a : arguments) exec << desktopExecArgument(a);
  QString text;
  text += QStringLiteral("[Desktop Entry]\n");
  text += QStringLiteral("Type=Application\n");
  text += QStringLiteral("Version=1.0\n");
  text += QStringLiteral("Name=%1\n").arg(identity::kProductName);
  text += QStringLiteral("Comment=Keeps saving recordings and screenshots after sign-in\n");
  // Escaping has to come after quoting, because a reader undoes the two in the opposite order. A
  // single arg() call fills the line, so percent signs in the command are not taken for place
  // markers.
  text += QStringLiteral("Exec=%1\n").arg(escapeValue(exec.join(u' ')));
  text += QStringLiteral("Terminal=false\n");
  text += QStringLiteral("X-GNOME-Autostart-enabled=true\n");
  return text.toUtf8();
}

bool autostartEntryInEffect(const QByteArray& contents) {
  bool inMainGroup = false;
  bool hidden = false;
  bool gnomeDisabled = false;
  for (const QByteArray& rawLine : contents.split('\n')) {
    const QString line = QString::fromUtf8(rawLine).trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    if (line.startsWith(u'[')) {
      // Any other group header ends the main group, so the same keys in an action's group do not
      // count.
      inMainGroup = line == QStringLiteral("[Desktop Entry]");
      continue;
    }
    if (!inMainGroup) continue;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) continue;
    const QString key = line.left(eq).trimmed();
    const QString value = line.mid(eq + 1);
    // The last occurrence of a key wins, as desktop environments read it.
    if (key == QStringLiteral("Hidden")) hidden = isTrue(value);
    if (key == QStringLiteral("X-GNOME-Autostart-enabled")) gnomeDisabled = isFalse(value);
  }
  // Either switch is enough to turn the entry off; contents with neither count as in effect.
  return !hidden && !gnomeDisabled;
}

}  // namespace orvalis
