#pragma once
// plnames (planner names): the plannable command names, the verbs the planner
// keeps. One entry per name; a text is plannable when it begins with one of
// them, compared without regard to case over the name's length, so a name
// also accepts every longer verb that begins with it (SelectCompanies accepts
// SelectCompaniesByClassification, QueryOnDebtPrice QueryOnDebtPrices).
// Consumers define MX_PLNAME(name) before including this list.
// clang-format off
MX_PLNAME(SelectCompanies)                      // company selection
MX_PLNAME(SelectCompaniesByClassification)      // selection by industry classification
MX_PLNAME(QueryOnAddressByPincode)              // addresses by pin code
MX_PLNAME(QueryOnAddressByDistcode)             // addresses by district code
MX_PLNAME(QueryOnListingGroups)                 // stock exchange listing groups
MX_PLNAME(QueryOnIncorporationYear)             // year of incorporation
MX_PLNAME(QueryOnAgeCode)                       // age code
MX_PLNAME(QueryOnBasicInformation)              // identity indicators
MX_PLNAME(QueryOnOwnerShip)                     // ownership group
MX_PLNAME(QueryOnChangeInOwnerShip)             // changes of ownership
MX_PLNAME(QueryOnEquityOwnership)               // equity ownership pattern
MX_PLNAME(QueryOnEquityHoldersInformation)      // equity holders
MX_PLNAME(QueryOnAllDirectors)                  // directors
MX_PLNAME(QueryOnNewDirectors)                  // directors who joined
MX_PLNAME(QueryOnDroppedDirectors)              // directors who left
MX_PLNAME(QueryOnDirectorDesig)                 // director designations
MX_PLNAME(QueryOnDirectorDesigCat)              // director designation categories
MX_PLNAME(QueryOnAllBankers)                    // bankers
MX_PLNAME(QueryOnNewBankers)                    // bankers added
MX_PLNAME(QueryOnDroppedBankers)                // bankers dropped
MX_PLNAME(QueryOnAllAuditors)                   // auditors
MX_PLNAME(QueryOnNewAuditors)                   // auditors added
MX_PLNAME(QueryOnDroppedAuditors)               // auditors dropped
MX_PLNAME(QueryOnAllAuditorPartners)            // auditor partners
MX_PLNAME(QueryOnNewAuditorPartners)            // auditor partners added
MX_PLNAME(QueryOnDroppedAuditorPartners)        // auditor partners dropped
MX_PLNAME(QueryOnRegistrars)                    // registrars
MX_PLNAME(QueryOnAllSubsidiaries)               // subsidiaries
MX_PLNAME(QueryOnNewSubsidiaries)               // subsidiaries added
MX_PLNAME(QueryOnDroppedSubsidiaries)           // subsidiaries dropped
MX_PLNAME(QueryOnCompanySubsidiaries)           // subsidiaries of a company
MX_PLNAME(QueryOnBoardMeetings)                 // board meetings
MX_PLNAME(QueryOnInterimStatements)             // interim statements
MX_PLNAME(QueryOnFinanceStatements)             // annual finance statements
MX_PLNAME(QueryOnINDASStatements)               // Ind AS statements
MX_PLNAME(QueryOnCreditRatings)                 // credit ratings
MX_PLNAME(QueryOnInvestmentSchedule)            // investment schedule
MX_PLNAME(QueryOnRelatedPartyTransactions)      // related party transactions
MX_PLNAME(QueryOnStockPricesAndRatios)          // stock prices and ratios
MX_PLNAME(QueryOnBulkBlockDeals)                // bulk and block deals
MX_PLNAME(QueryOnDividendDeclarations)          // dividend declarations
MX_PLNAME(QueryOnIndexConstituents)             // index constituents
MX_PLNAME(QueryOnChangesInIndexConstituents)    // changes of index constituents
MX_PLNAME(QueryOnIndexConstituentsData)         // index constituents' data
MX_PLNAME(QueryOnChangesInCapital)              // capital changes
MX_PLNAME(QueryOnLocationOfPlants)              // plant locations
MX_PLNAME(QueryOnMainProductServiceGroup)       // main product or service group
MX_PLNAME(QueryOnProductDataNonClubbed)         // product data, not clubbed
MX_PLNAME(QueryOnProductDataClubbed)            // product data, clubbed
MX_PLNAME(QueryOnProductNames)                  // product names
MX_PLNAME(QueryOnRawMaterialDataNonClubbed)     // raw material data, not clubbed
MX_PLNAME(QueryOnRawMaterialDataClubbed)        // raw material data, clubbed
MX_PLNAME(QueryOnRawMaterialNames)              // raw material names
MX_PLNAME(QueryOnProductAggregateByGroups)      // product aggregates by group
MX_PLNAME(QueryOnRawMaterialAggregateByGroups)  // raw material aggregates by group
MX_PLNAME(QueryOnSegmentwiseInformationNonClubbed) // segments, not clubbed
MX_PLNAME(QueryOnGeoSegmentwiseInformation)     // geographical segments
MX_PLNAME(QueryOnSegmentwiseInformationClubbed) // segments, clubbed
MX_PLNAME(QueryOnTotalEnergyConsumption)        // total energy consumption
MX_PLNAME(QueryOnProductwiseEnergyConsumption)  // energy consumption by product
MX_PLNAME(NewsByCategory)                       // news by category
MX_PLNAME(QueryOnCompanyText)                   // company texts
MX_PLNAME(QueryOnCorporateGovernanceText)       // corporate governance texts
MX_PLNAME(QueryOnDirectorText)                  // director texts
MX_PLNAME(QueryOnEnergyText)                    // energy texts
MX_PLNAME(CallTranscripts)                      // call transcripts
MX_PLNAME(QueryOnCapex)                         // capital expenditure
MX_PLNAME(QueryOnMergerAndAcquisition)          // mergers and acquisitions
MX_PLNAME(SelectIndices)                        // index selection
MX_PLNAME(QueryOnIndexNumbers)                  // index numbers
MX_PLNAME(SelectSets)                           // set selection
MX_PLNAME(QueryOnFinanceConsolidatedAggregates) // consolidated annual aggregates
MX_PLNAME(QueryOnInterimConsolidatedAggregates) // consolidated interim aggregates
MX_PLNAME(qAggStocks)                           // stock aggregates
MX_PLNAME(QueryOnAdditionsAndUpdations)         // additions and updates
MX_PLNAME(QueryOnDebtPrice)                     // debt prices
MX_PLNAME(QueryOnBanksIndustrywiseExposure)     // banks' exposure by industry
MX_PLNAME(QueryOnCommitteenameanddesignation)   // committee names and designations
MX_PLNAME(QueryOnRBIApprovalOfECB)              // approvals of external borrowing
MX_PLNAME(QueryOnInsidertradingtransaction)     // insider trading
MX_PLNAME(QueryOnDebtSecurityPrices)            // debt security prices
MX_PLNAME(MakeOntopSheet)                       // sheet command: bring a sheet on top
MX_PLNAME(MakeCurrentSheet)                     // sheet command: make a sheet current
MX_PLNAME(SortRows)                             // sheet command: sort rows
MX_PLNAME(SortCols)                             // sheet command: sort columns
MX_PLNAME(UserExprCmd)                          // sheet command: user expression
MX_PLNAME(UserSetsCmd)                          // sheet command: user sets
MX_PLNAME(SplitSet)                             // sheet command: split a set
MX_PLNAME(DeleteRows)                           // sheet command: delete row ranges
MX_PLNAME(DeleteCols)                           // sheet command: delete columns
MX_PLNAME(RenameSheet)                          // sheet command: rename a sheet
MX_PLNAME(QueryOnCSFinanceStatements)           // common-size annual statements
MX_PLNAME(QueryOnCSINDASStatements)             // common-size Ind AS statements
MX_PLNAME(QueryOnCSInterimStatements)           // common-size interim statements
// clang-format on
