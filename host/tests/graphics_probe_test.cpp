#include "platform/linux/graphics_probe.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace orvalis;

TEST(GraphicsProbe, AGraphicsDeviceIsADrmOrNvidiaNode) {
  struct Case {
    std::vector<const char*> files;  // made under a stand-in /dev
    bool device;
  };
  const Case cases[] = {
      {{}, false},
      {{"dri/"}, false},  // the folder without nodes (a container that hides them)
      {{"dri/by-path/"}, false},
      {{"dri/card0"}, true},
      {{"dri/renderD128"}, true},
      {{"nvidiactl"}, true},
      {{"nvidia0"}, true},
      {{"fb0", "null"}, false},  // a frame buffer is no GPU driver
  };
  for (const Case& c : cases) {
    QTemporaryDir dev;
    for (const char* f : c.files) {
      const QString path = dev.filePath(QString::fromLatin1(f));
      if (path.endsWith(u'/')) {
        ASSERT_TRUE(QDir().mkpath(path));
        continue;
      }
      QDir().mkpath(QFileInfo(path).absolutePath());
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(hasGraphicsDevice(dev.path()), c.device) << (c.files.empty() ? "nothing" : c.files[0]);
  }
}
