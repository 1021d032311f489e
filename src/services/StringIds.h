/*
 * Gives the rows of the string table compile-time names, which callers pass to LoadResString as
 * plain ints. No text is held here: a number without a row still compiles, and the lookup then
 * gives an empty string at run time. The French table is the one that must hold an id, since an
 * English request falls back to it. Changing a value means changing the first column of the table
 * with it. The constants are inline, so the many sources that include this header share one
 * definition of each.
 */
#pragma once
// The ids of the string table (resources/strings/fr.tsv) the program loads,
// by name: services::LoadResString(str::ErrorCreatingUser). Written by hand so
// the names read as the code means them; a test checks every id here against
// the table. Several texts repeat under ids of their own window: each has its name.

namespace str {

// The main window and its commands.
inline constexpr int ErrorInCommand = 11040;
inline constexpr int ErrorRefreshingToolbar = 11050;
inline constexpr int HelpFileMissing = 11060;

// The code-table editors and the small entry windows.
inline constexpr int WindowLoadFailed = 12010;
// UpdateRefused (13410) is a separate id. Both are ints, so the compiler accepts either in place
// of the other and only the text shown differs.
inline constexpr int UpdateFailed = 12020;
inline constexpr int ErrorAdding = 12050;
inline constexpr int BadAmount = 12060;
inline constexpr int SystemInfoUnavailable = 12100;

// The filters window.
inline constexpr int ErrorCreatingFilters = 13010;
inline constexpr int ErrorCheckingFilter = 13020;
inline constexpr int ErrorSelectingFilterField = 13030;
// The sort keys window has its counterpart at 13130 and the search window at 13240. Similar texts
// do not keep the same offset in each block, so an id cannot be worked out from another window's.
inline constexpr int ErrorInitialisingFilters = 13040;
inline constexpr int ErrorCheckingFilterFieldSource = 13050;

// The sort keys window.
inline constexpr int ErrorCreatingSortKey = 13110;
// Reading sort keys has three ids: this one, PrintErrorReadingSortKeys (13550) and
// ErrorReadingStoredSortKeys (16060). Rewording the table row of one leaves the other two as they
// were.
inline constexpr int ErrorReadingSortKeys = 13120;
inline constexpr int ErrorInitialisingSortKeys = 13130;
inline constexpr int ErrorWritingSortKeys = 13140;

// The search window.
inline constexpr int ErrorCheckingSearchCriterion = 13210;
inline constexpr int ErrorSearching = 13220;
inline constexpr int ErrorSelectingSearchField = 13230;
inline constexpr int ErrorInitialisingSearch = 13240;

// The login window.
inline constexpr int ErrorCheckingPassword = 13310;
inline constexpr int UnknownOperator = 13320;
inline constexpr int WrongPassword = 13330;

// The statistics update.
inline constexpr int UpdateRefused = 13410;

// The print window.
inline constexpr int PrintWindowInitFailed = 13510;
// The Print prefix is needed because all the ids share one namespace: without it this would define
// ErrorWritingSortKeys (13140) a second time and not compile.
inline constexpr int PrintErrorWritingSortKeys = 13520;
inline constexpr int ErrorSelectingReport = 13530;
inline constexpr int ErrorPrinting = 13540;
inline constexpr int PrintErrorReadingSortKeys = 13550;
inline constexpr int ErrorUpdatingReportQuery = 13560;
inline constexpr int ErrorShowingReport = 13570;
inline constexpr int ErrorChangingReportHeading = 13580;
inline constexpr int ErrorInitialisingReportType = 13590;

// The dispatch windows.
inline constexpr int DispatchWindowInitFailed = 13710;
inline constexpr int ErrorUpdatingDispatch = 13720;

// The statistics windows.
inline constexpr int StatsWindowInitFailed = 13810;
inline constexpr int ErrorUpdatingStats = 13820;

// The withdrawals window.
inline constexpr int ErrorAddingWithdrawal = 13910;
inline constexpr int ErrorInitialisingDates = 13920;

// The options window's lists.
inline constexpr int ErrorAddingRecord = 14010;
inline constexpr int ErrorChangingRecord = 14020;
inline constexpr int ErrorDeletingRecord = 14030;
inline constexpr int ErrorShowingOperatorRights = 14050;
inline constexpr int ErrorShowingOption = 14060;
inline constexpr int ErrorFilteringAddresses = 14070;

// The board and the reservation windows.
inline constexpr int ErrorSwappingWindows = 14410;
inline constexpr int ErrorRefreshingBoardMenus = 14420;
inline constexpr int ErrorRefreshingBoardGrid = 14430;
inline constexpr int ErrorCreatingReservation = 14440;
// UsersSearchImpossible (15230) is the users windows' id, and SearchCancelled (16030) belongs to
// the shared services.
inline constexpr int SearchImpossible = 14450;
inline constexpr int VisitorNameRequired = 14460;
// Not a multiple of ten, unlike its neighbours 14460 and 14480: code must not assume a fixed step
// between ids.
inline constexpr int StopNameRequired = 14465;
inline constexpr int ErrorColouringFields = 14480;
inline constexpr int ErrorSavingReservation = 14510;
// One name away from ErrorRefreshingAddresses (16100), which belongs to the refresh of the shared
// lists.
inline constexpr int ErrorRefreshingUserAddresses = 14560;
inline constexpr int ErrorShowingReservationForm = 14570;
inline constexpr int ErrorShowingReservationChange = 14580;
inline constexpr int ErrorCreatingRegularWithdrawal = 14590;
inline constexpr int ErrorAdjustingFileNumber = 14610;
inline constexpr int BoardWindowInitFailed = 14620;

// The users windows.
inline constexpr int ErrorRefreshingUsersGrid = 15010;
inline constexpr int ErrorAdjustingUsersToolbar = 15020;
inline constexpr int ErrorTransferringData = 15030;
inline constexpr int ErrorSavingNewMove = 15040;
inline constexpr int ErrorInitialisingNewMove = 15050;
inline constexpr int ErrorSavingUser = 15060;
inline constexpr int ErrorShowingUser = 15080;
inline constexpr int ErrorAddingMove = 15090;
inline constexpr int ErrorCreatingUser = 15100;
inline constexpr int ErrorChangingUserFile = 15110;
inline constexpr int ErrorDeletingMove = 15120;
// Changing and updating a move have separate ids, 15130 and 15140, so each can carry its own text.
inline constexpr int ErrorChangingMove = 15130;
inline constexpr int ErrorUpdatingMove = 15140;
inline constexpr int ErrorColouringWrongFields = 15150;
inline constexpr int ErrorCheckingValues = 15160;
// Distinct from ErrorCreatingUser (15100): the two names differ by one word and the numbers by 80.
inline constexpr int ErrorCreatingUserFile = 15180;
inline constexpr int ErrorUpdatingAdmissionChange = 15190;
inline constexpr int ErrorDeletingAdmissionChange = 15200;
inline constexpr int AdmissionChangeInEffect = 15210;
inline constexpr int CreateUserFirst = 15220;
inline constexpr int UsersSearchImpossible = 15230;
inline constexpr int InvalidFilterCriterion = 15240;
inline constexpr int WindowChangeImpossible = 15250;
inline constexpr int UsersWindowInitFailed = 15260;

// Start-up, the database and the shared services.
inline constexpr int ErrorInitialisingWindows = 16010;
inline constexpr int DatabaseUnreadable = 16020;
inline constexpr int SearchCancelled = 16030;
inline constexpr int DataSourceNotFound = 16040;
inline constexpr int ErrorUpdatingDatabase = 16050;
inline constexpr int ErrorReadingStoredSortKeys = 16060;

// The refresh of the shared lists.
inline constexpr int ErrorRefreshingAddresses = 16100;
// From 16100 to 16300 the numbers run by tens with none skipped, so a further list needs a number
// past 16300 or one between two tens. The next block starts at 17010.
inline constexpr int ErrorRefreshingWeekdays = 16110;
inline constexpr int ErrorRefreshingReasons = 16120;
inline constexpr int ErrorRefreshingRoutes = 16130;
inline constexpr int ErrorRefreshingImpossibilityCodes = 16140;
inline constexpr int ErrorRefreshingEstablishments = 16150;
inline constexpr int ErrorRefreshingUsers = 16160;
inline constexpr int ErrorRefreshingAdmissions = 16170;
inline constexpr int ErrorRefreshingMoves = 16180;
inline constexpr int ErrorRefreshingMunicipalities = 16190;
inline constexpr int ErrorRefreshingAppliances = 16200;
inline constexpr int ErrorRefreshingDisabilities = 16210;
inline constexpr int ErrorRefreshingTransportMeans = 16220;
inline constexpr int ErrorRefreshingPaymentModes = 16230;
inline constexpr int ErrorRefreshingOperators = 16240;
inline constexpr int ErrorRefreshingClosedFiles = 16250;
inline constexpr int ErrorRefreshingPhones = 16260;
inline constexpr int ErrorRefreshingHolidays = 16270;
inline constexpr int ErrorRefreshingSectors = 16280;
inline constexpr int ErrorRefreshingTrips = 16290;
inline constexpr int ErrorRefreshingOptions = 16300;

// The database engine's errors, by the number it reports them under.
inline constexpr int DbInvalidArguments = 17010;
// This block also runs by tens without a gap, from 17010 to 17150. The Db prefix keeps general
// names such as NotSupported or ItemNotFound from reading as a window's own message.
inline constexpr int DbNoCurrentRecord = 17020;
inline constexpr int DbNotAllowedHere = 17030;
inline constexpr int DbCloseInTransaction = 17040;
inline constexpr int DbNotSupported = 17050;
inline constexpr int DbItemNotFound = 17060;
inline constexpr int DbAlreadyInCollection = 17070;
inline constexpr int DbInvalidObject = 17080;
inline constexpr int DbWrongValueType = 17090;
inline constexpr int DbObjectClosed = 17100;
// The opposite case of DbObjectClosed just above: exchanging the two numbers would compile and
// report the reverse state.
inline constexpr int DbObjectOpen = 17110;
inline constexpr int DbProviderNotFound = 17120;
inline constexpr int DbCannotChangeConnection = 17130;
inline constexpr int DbBadParameters = 17140;
inline constexpr int DbNoConnection = 17150;

} // namespace str
