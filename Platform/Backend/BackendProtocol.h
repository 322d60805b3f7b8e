#pragma once

// The fixed texts of the game's backend protocol, shared by the client and the local test backend
// so that both always speak the same words.
namespace BackendProtocol
{
// Headers.
constexpr char kAuthorizationHeader[] = "X-Account";
constexpr char kApplicationIdHeader[] = "X-Application";
constexpr char kClientVersionHeader[] = "X-Client-Version";

// Body keys.
constexpr char kStatusKey[] = "status";
constexpr int kStatusDone = 100;
constexpr char kErrorCodeKey[] = "error_code";
constexpr int kErrorSessionExpired = 9001;
constexpr char kServerTimeKey[] = "server_time";
constexpr char kAccountIdKey[] = "account_id";
constexpr char kLinkedIdsKey[] = "linked";
// The install identifier in answers and forms alike.
constexpr char kInstallIdKey[] = "install_id";
// A link that moved the player to the account the linked identity already had.
constexpr int kStatusSwitched = 101;

// Paths: the service segment sits between the base address and every account-service path.
constexpr char kServiceSegment[] = "api";
constexpr char kLoginPath[] = "login";
constexpr char kTimePath[] = "time";

// Login form fields.
constexpr char kLoginIdentityField[] = "identity";
constexpr char kLoginApplicationField[] = "application";
constexpr char kLoginDeviceField[] = "device";
constexpr char kLoginSignatureField[] = "signature";
constexpr char kLoginNonceField[] = "nonce";

// Identity links: login through a linked account, link and unlink, with their form fields.
constexpr char kLoginWithLinkPath[] = "login/link";
constexpr char kLinkPath[] = "link";
constexpr char kUnlinkPath[] = "unlink";
constexpr char kLinkTypeField[] = "link_type";
constexpr char kLinkIdField[] = "link_id";
constexpr char kLinkTokenField[] = "link_token";
// The account's device model and free data, sent for the signed-in account.
constexpr char kDeviceModelPath[] = "account/device";
constexpr char kDataPath[] = "account/data";
constexpr char kDataField[] = "data";
constexpr int kNonceLength = 16;
constexpr char kNonceAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The status checks: a GET of the status path followed by a code, and a POST to the other path with
// the code in a field, are answered with that HTTP status.
constexpr char kStatusGetPath[] = "check/status/";
constexpr char kStatusPostPath[] = "check/status";
constexpr char kStatusCodeField[] = "code";

// Player lists: path pieces (A, B, C, D, E, F, G of the list requests), form fields and the keys of
// the answers.
constexpr char kListPath[] = "lists/";
constexpr char kSocialTokenPath[] = "lists/social-token";
constexpr char kListFromPath[] = "lists-from/";
constexpr char kStartPiece[] = "/from/";
constexpr char kPagePath[] = "pages/";
constexpr char kCountPiece[] = "/count/";
constexpr char kTokenPiece[] = "/token/";
constexpr char kIdsField[] = "ids";
constexpr char kTokenField[] = "token";
constexpr char kPairsKey[] = "pairs";
constexpr char kEntriesKey[] = "entries";
constexpr char kSocialIdKey[] = "social_id";
constexpr char kPlayerIdKey[] = "player_id";
constexpr char kEntryIdKey[] = "id";
constexpr char kProfileTextKey[] = "profile";
constexpr char kDisplayNameKey[] = "name";
constexpr char kPictureUrlKey[] = "picture";

// The value posted for the signed-in account, and its path.
constexpr char kAccountValuePath[] = "account/value";
constexpr char kValueField[] = "value";

// The rate that converts an amount of one currency into another, and the account's update of its
// times.
constexpr char kExchangeRatePath[] = "exchange-rate";
constexpr char kRateFromKey[] = "from";
constexpr char kRateToKey[] = "to";
constexpr char kRateKey[] = "rate";
constexpr char kAccountUpdatePath[] = "account/update";

// Server-synced stores: a store's record is uploaded as a signed payload and fetched with its
// signature. Signature = Base64 of SHA-256 over kStoreSignatureFormat (slot 0 the payload, slot 1
// the shared signing value) after the four replacements, in order.
constexpr char kStoreUploadPath[] = "store/upload/";
constexpr char kStoreSecondUploadPath[] = "store/upload-shared/";
constexpr char kStoreFetchPath[] = "store/fetch/";
constexpr char kStoreFirstKeysPiece[] = "?fields=";
constexpr char kStoreSecondKeysPiece[] = "&keys=";
constexpr char kStoreKindPiece[] = "/kind/";
constexpr char kStoreVersionPiece[] = "/version/";
constexpr char kStorePayloadField[] = "payload";
constexpr char kStoreVersionField[] = "version";
constexpr char kStoreKindField[] = "kind";
constexpr char kStoreAccessTokenField[] = "access_token";
constexpr char kStoreSignatureHeader[] = "X-Payload-Signature";
constexpr char kStoreSignatureSeparator[] = "\n--signature:";
constexpr char kStoreSignatureFormat[] = "{0}#{1}";
constexpr const char* kStoreSignatureReplacements[4][2] = {{"\r\n", "\n"}, {"\r", "\n"}, {"\\/", "/"}, {"\t", " "}};
constexpr char kStoreRecordsKey[] = "records";
constexpr char kStoreDataKey[] = "data";
constexpr char kStoreValuesKey[] = "values";
constexpr char kStoreLabelKey[] = "label";
constexpr char kStoreFirstTimeKey[] = "created";
constexpr char kStoreSecondTimeKey[] = "updated";
constexpr char kStoreNameKey[] = "name";

// The schedule document: its path and query keys.
constexpr char kSchedulePath[] = "schedule";
constexpr char kScheduleVersionKey[] = "client_version";
constexpr char kScheduleFormatKey[] = "format";
constexpr char kScheduleFormatText[] = "entries";
constexpr char kScheduleLanguageKey[] = "language";
}
