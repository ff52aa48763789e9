SELECT hs_fileno, hs_description, hs_date FROM hfile_summary ORDER BY hs_date DESC, hs_fileno DESC;
SELECT fs_fileno, fs_stage, fs_written FROM file_state WHERE fs_source = 'history';
