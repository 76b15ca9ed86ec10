// The README's pictures of the main window of each subsystem: the program
// runs docs/screens/subsystems.script through the Qt display offscreen on
// the demo data of a first run, and the shots of its "select" steps become
// docs/screens/*.png, so they show the windows as they are built now.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path sourceRoot() { return fs::path(TEVRA_SOURCE_DIR); }

TEST(Screens, TheMainWindowOfEachSubsystemIsPhotographedForTheReadme) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const fs::path base = dir.path().toStdString();
  const fs::path screens = sourceRoot() / "docs" / "screens";
  const fs::path script = screens / "subsystems.script";
  ASSERT_TRUE(fs::exists(script)) << script;
  const fs::path program = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "host" / "tevra";
  ASSERT_TRUE(fs::exists(program)) << program;
  const std::string cmd = "env -u TEVRA_DATABASE XDG_DATA_HOME='" + (base / "data").string() +
                          "' QT_QPA_PLATFORM=offscreen '" + program.string() + "' --today 2026-12-26 --display qt --script '" +
                          script.string() + "' --transcript '" + (base / "out.txt").string() + "' --screenshot '" +
                          (base / "shots").string() + "' > '" + (base / "err.txt").string() + "' 2>&1";
  int rc = std::system(cmd.c_str());
  std::stringstream out;
  out << std::ifstream(base / "out.txt").rdbuf() << std::ifstream(base / "err.txt").rdbuf();
  ASSERT_EQ(rc, 0) << out.str();

  // The picture of each window, taken after the "select" step the script
  // runs in it.
  struct Shot {
    const char* title;
    const char* file;
    int line = 0;
  } shots[] = {
      {"Obras", "brwobr.png"},
      {"Obras Contratistas", "brwobrcob.png"},
      {"Trabajadores", "brwsbct.png"},
      {"Empleado por Entidad Administradora", "brwese.png"},
      {"Conceptos de Facturacion", "brwcpf.png"},
  };
  std::ifstream lines(script);
  std::string text, window;
  for (int n = 1; std::getline(lines, text); ++n) {
    if (text.rfind("window \"", 0) == 0) window = text.substr(8, text.size() - 9);
    if (text.rfind("select ", 0) == 0)
      for (Shot& s : shots)
        if (window == s.title) s.line = n;
  }
  for (const Shot& s : shots) {
    ASSERT_GT(s.line, 0) << "the script selects no row in " << s.title;
    const std::string suffix = "-line" + std::to_string(s.line) + ".png";
    fs::path taken;
    for (const auto& f : fs::directory_iterator(base / "shots")) {
      const std::string name = f.path().filename().string();
      if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        taken = f.path();
    }
    ASSERT_FALSE(taken.empty()) << "no shot of line " << s.line << " (" << s.title << ")";
    QImage image(QString::fromStdString(taken.string()));
    ASSERT_FALSE(image.isNull()) << taken;
    EXPECT_GT(image.width(), 300) << s.title;
    EXPECT_GT(image.height(), 200) << s.title;
    fs::copy_file(taken, screens / s.file, fs::copy_options::overwrite_existing);
  }
  // The transcript shows each window with its first row highlighted.
  const std::string t = out.str();
  for (const Shot& s : shots) EXPECT_NE(t.find(std::string("open \"") + s.title + "\""), std::string::npos) << s.title;
}

}  // namespace
