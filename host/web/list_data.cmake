# cmake -DDIR=<site>/data -P list_data.cmake: the names of the data files, one a line,
# for the page to fetch.
file(GLOB names RELATIVE "${DIR}" "${DIR}/*.fnt")
list(SORT names)
list(JOIN names "\n" text)
file(WRITE "${DIR}/files.txt" "${text}\n")
