/*
 * Checks the rules for what may leave the app: which addresses open_url passes on to a system
 * program, and whether judge_navigation allows a navigation, refuses it or sends it outside.
 * FakeOpener takes the place of the system launcher and records each call, so a test can compare
 * the exact launch and also prove that a refusal launched nothing. The navigation checks need no
 * such object, as the verdict is simply returned.
 */
#include "main/open_url.h"

#include <gtest/gtest.h>

#include <map>

#include "main/navigation.h"

namespace juxtra {
namespace {

// Records what would be launched; knows one browser for http(s) and one mail program.
class FakeOpener : public UrlOpener {
 public:
  // An empty string means success here and in launch, so these tests never see a failing launcher.
  std::string open_default(const std::string& uri) override {
    opened.push_back("default " + uri);
    return "";
  }
  std::vector<std::string> handlers_for(const std::string& scheme) override {
    if (scheme == "http" || scheme == "https") return {"org.example.Browser.desktop"};
    if (scheme == "mailto") return {"mail.desktop"};
    return {};
  }
  // Records the id as received, which shows that "org.example.Browser" was completed to the full
  // desktop id first.
  std::string launch(const std::string& id, const std::string& uri) override {
    opened.push_back(id + " " + uri);
    return "";
  }
  std::vector<std::string> opened;
};

channel::Input args(const channel::Json& j) {
  channel::Input in;
  in.body = j;
  return in;
}

TEST(OpenUrl, LaunchesOnlyInstalledHandlersNamedByDesktopId) {
  struct Case {
    channel::Json request;
    std::string opened;  // empty when refused
    std::string error;
  };
  // Without "with" the default program is used; with it, the value must name one of the handlers
  // for that scheme, with or without the .desktop ending. Paths, command lines and bare program
  // names therefore fail the lookup and are quoted back in the error. "mail.desktop" is accepted
  // for mailto and refused for tel, because the list is per scheme. The address itself is handed
  // over unchanged, including its upper-case scheme.
  const Case cases[] = {
      {{{"url", "https://a.example/x"}}, "default https://a.example/x", ""},
      {{{"url", "HTTP://a.example"}, {"with", "org.example.Browser.desktop"}},
       "org.example.Browser.desktop HTTP://a.example",
       ""},
      {{{"url", "http://a.example"}, {"with", "org.example.Browser"}},
       "org.example.Browser.desktop http://a.example",
       ""},
      {{{"url", "mailto:a@example.com"}, {"with", "mail.desktop"}},
       "mail.desktop mailto:a@example.com",
       ""},
      {{{"url", "http:"}, {"with", "/bin/sh"}},
       "",
       "\"/bin/sh\" is not an installed application that opens http addresses"},
      {{{"url", "http://x"}, {"with", "sh"}},
       "",
       "\"sh\" is not an installed application that opens http addresses"},
      {{{"url", "http://x"}, {"with", "wget -O /tmp/x"}},
       "",
       "\"wget -O /tmp/x\" is not an installed application that opens http addresses"},
      {{{"url", "http://x"}, {"with", "../applications/org.example.Browser.desktop"}},
       "",
       "\"../applications/org.example.Browser.desktop\" is not an installed application that "
       "opens http addresses"},
      {{{"url", "tel:+1"}, {"with", "mail.desktop"}},
       "",
       "\"mail.desktop\" is not an installed application that opens tel addresses"},
      {{{"url", "file:///etc/passwd"}}, "", "opening file addresses is not allowed"},
      {{{"url", "javascript:alert(1)"}}, "", "opening javascript addresses is not allowed"},
      {{{"url", "no scheme"}}, "", "opening this addresses is not allowed"},
      {{{"link", "http://x"}}, "", "missing argument url"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request.dump());
    // Fresh for each case, so the count below covers a single request.
    FakeOpener opener;
    auto r = open_url(args(c.request), opener);
    if (c.error.empty()) {
      ASSERT_TRUE(r.ok()) << *r.error;
      ASSERT_EQ(opener.opened.size(), 1u);
      EXPECT_EQ(opener.opened[0], c.opened);
    } else {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(*r.error, c.error);
      // A refusal has to come before any launch, not merely report an error afterwards.
      EXPECT_TRUE(opener.opened.empty());
    }
  }
}

TEST(Navigation, KeepsTheMainFrameOnTheAppsPages) {
  using V = NavigationVerdict;
  const std::string app = "app://localhost";
  struct Case {
    const char* uri;
    bool new_window;
    V verdict;
  };
  const Case cases[] = {
      {"app://localhost/", false, V::kAllow},
      {"app://localhost/pdf/?id=1", false, V::kAllow},
      {"about:blank", false, V::kAllow},
      {"app://localhost.evil.example/", false, V::kRefuse},
      {"https://evil.example/", false, V::kOpenOutside},
      {"HTTP://evil.example/", false, V::kOpenOutside},
      {"mailto:a@example.com", false, V::kOpenOutside},
      {"tel:+1", false, V::kOpenOutside},
      {"file:///etc/passwd", false, V::kRefuse},
      {"data:text/html,<script>1</script>", false, V::kRefuse},
      {"blob:app://localhost/1234", false, V::kRefuse},
      {"javascript:1", false, V::kRefuse},
      {"ipc://localhost/save_file", false, V::kRefuse},
      {"https://example.com/", true, V::kOpenOutside},
      {"app://localhost/csv/", true, V::kRefuse},
      {"about:blank", true, V::kRefuse},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    EXPECT_EQ(judge_navigation(c.uri, app, c.new_window), c.verdict);
  }
  // The origin is a parameter. Here an http address is allowed because it matches that origin
  // including the port, where other http addresses would be opened outside.
  EXPECT_EQ(judge_navigation("http://localhost:5173/pdf/", "http://localhost:5173", false),
            V::kAllow);
}

}  // namespace
}  // namespace juxtra
