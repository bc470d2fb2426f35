#pragma once
// The call interface of the Collaborative Staging library csdllvb. Integers
// are 32-bit; every text or buffer goes with its length n as the next
// argument. A buffer receives at most n - 1 bytes and then a NUL. Results:
// 0 success, CSDLLVB_NOT_FOUND for an unknown schema, table, row, column or
// code, CSDLLVB_BAD_ARGUMENT for a null or empty buffer, CSDLLVB_NO_DATA
// when the algorithm data cannot be read (the reason is in the message of
// CStage_VB_calculate).
#include <cstdint>

#if defined(CSDLLVB_BUILDING)
#define CSDLLVB_API extern "C" __attribute__((visibility("default")))
#else
#define CSDLLVB_API extern "C"
#endif

enum { CSDLLVB_NOT_FOUND = -1, CSDLLVB_BAD_ARGUMENT = -2, CSDLLVB_NO_DATA = -3 };
enum { CSDLLVB_CARD_SIZE = 2204 };

CSDLLVB_API int32_t CStage_VB_get_schema_number(char* site, int32_t siteLength, char* histology,
                                                int32_t histologyLength);
CSDLLVB_API int32_t CStage_VB_get_number_of_rows(int32_t schema, int32_t table);
CSDLLVB_API int32_t CStage_VB_get_table_pattern(int32_t schema, int32_t table, char* buffer, int32_t n);
CSDLLVB_API int32_t CStage_VB_get_table_title(int32_t schema, int32_t table, char* buffer, int32_t n);
CSDLLVB_API int32_t CStage_VB_get_table_subtitle(int32_t schema, int32_t table, char* buffer, int32_t n);
CSDLLVB_API int32_t CStage_VB_get_description_string(int32_t schema, int32_t table, int32_t row, char* buffer,
                                                     int32_t n);
CSDLLVB_API int32_t CStage_VB_get_code_string(int32_t schema, int32_t table, int32_t row, int32_t column,
                                              char* buffer, int32_t n);
CSDLLVB_API int32_t CStage_VB_get_number_of_notes(int32_t schema, int32_t table);
CSDLLVB_API int32_t CStage_VB_get_number_of_footnotes(int32_t schema, int32_t table);
CSDLLVB_API int32_t CStage_VB_get_table_note(int32_t schema, int32_t table, int32_t number, char* buffer,
                                             int32_t n);
CSDLLVB_API int32_t CStage_VB_get_table_footnote(int32_t schema, int32_t table, int32_t number, char* buffer,
                                                 int32_t n);
// The 2204-byte data card, read and written in place.
CSDLLVB_API int32_t CStage_VB_calculate(unsigned char* card);
CSDLLVB_API int32_t CStage_VB_get_version(char* buffer, int32_t n);
CSDLLVB_API int32_t CStage_VB_get_display_code(int32_t table, char* code, int32_t codeLength, char* buffer,
                                               int32_t n);
