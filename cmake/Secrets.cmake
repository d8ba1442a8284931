# Keys and pass phrases of the local store are build configuration, never source. Give a file with
# -DRR_SECRETS_FILE=/path (outside the repository); without one, each build tree generates its own once.
set(RR_SECRETS_FILE "" CACHE FILEPATH "Key file for the encrypted preference store")
add_library(rr_secrets INTERFACE)
