.mode tabs
SELECT hs_date, hs_fileno, hs_description, hs_amt FROM hfile_summary WHERE hs_date >= '@FROM@' AND hs_date <= '@TO@'
ORDER BY hs_date, hs_fileno, hs_description;
SELECT sum(hs_amt) FROM hfile_summary WHERE hs_date >= '@FROM@' AND hs_date <= '@TO@';
