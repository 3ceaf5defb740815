#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "net/downloader.h"
#include "tests/support/download_recorder.h"
#include "tests/support/download_server.h"
#include "tests/support/file_contents.h"
#include "tests/support/temporary_folder.h"

namespace tamrivo {
namespace {

using testing::DownloadRecorder;
using testing::DownloadServer;
using testing::TemporaryFolder;

// Points libcurl's proxy variable at a server for one test and clears the exceptions.
class ProxyVariables {
public:
    explicit ProxyVariables(const std::string& proxy) {
        for (const char* name : {"http_proxy", "no_proxy", "NO_PROXY"}) {
            if (const char* value = ::getenv(name)) {
                saved_.emplace_back(name, value);
            }
            ::unsetenv(name);
        }
        ::setenv("http_proxy", proxy.c_str(), 1);
    }
    ~ProxyVariables() {
        ::unsetenv("http_proxy");
        for (const auto& [name, value] : saved_) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

// Only a proxy can reach this host: its name does not resolve.
constexpr char kProxiedUrl[] = "http://updates.tamrivo.invalid/up.zip";

class DownloaderProxyTest : public ::testing::Test {
protected:
    std::int32_t fetchThroughProxy(std::int32_t proxyType, const std::string& address = {}) {
        DownloadParams params;
        params.url = kProxiedUrl;
        params.proxyType = proxyType;
        params.proxyAddress = address;
        params.proxyUser = "keeper";
        params.proxyPassword = "s3cret";
        params.filePath = folder.file("up.tmp");
        params.callback = recorder.callback();
        EXPECT_EQ(downloader.start(params, true), kStartOk);
        EXPECT_TRUE(recorder.waitFinished(++downloads));
        return downloader.getState().result;
    }

    std::string serverAddress() const { return server.url("").substr(7); }

    TemporaryFolder folder;
    DownloadServer server;
    DownloadRecorder recorder;
    Downloader downloader;
    int downloads = 0;
};

TEST_F(DownloaderProxyTest, HttpProxyCarriesTheRequestWithItsLogin) {
    EXPECT_EQ(fetchThroughProxy(kProxyHttp, serverAddress()), kDownloadSucceeded);
    EXPECT_EQ(server.lastTarget(), kProxiedUrl);
    EXPECT_EQ(server.lastProxyAuthorization(), "Basic a2VlcGVyOnMzY3JldA==");  // keeper:s3cret
}

TEST_F(DownloaderProxyTest, SystemSettingsFollowTheEnvironmentAndDirectIgnoresIt) {
    const ProxyVariables variables(server.url(""));

    EXPECT_EQ(fetchThroughProxy(kProxyDirect), kDownloadConnectFailed);
    EXPECT_EQ(server.requestCount(), 0);

    EXPECT_EQ(fetchThroughProxy(kProxySystem), kDownloadSucceeded);
    EXPECT_EQ(server.lastTarget(), kProxiedUrl);
    EXPECT_EQ(server.lastProxyAuthorization(), "") << "the login belongs to the HTTP proxy type";
}

TEST_F(DownloaderProxyTest, UnknownProxyTypeOrMissingAddressFailsWithoutTheNetwork) {
    for (const std::int32_t type : {7, -1}) {
        EXPECT_EQ(fetchThroughProxy(type, serverAddress()), kDownloadCannotOpenHandle);
    }
    for (const std::int32_t type : {kProxyHttp, kProxySocks}) {
        EXPECT_EQ(fetchThroughProxy(type), kDownloadCannotOpenHandle);
    }
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(downloader.getState().stage, DownloadStage::UrlSplit);
}

}  // namespace
}  // namespace tamrivo
